/*
 * Serves the actor list's names and pictures to its view. setStars swaps the whole list in a model
 * reset, and nameAt looks up the name of a row the view passes in.
 */
#include "catalog_stars_model.h"

CatalogStarsModel::CatalogStarsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CatalogStarsModel::setStars(QList<CatalogStarPerson> stars)
{
    // The sizes are compared before the move empties or alters the argument, and the signal waits
    // until the reset is complete.
    const bool countChanges = stars.size() != _stars.size();
    beginResetModel();
    _stars = std::move(stars);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QString CatalogStarsModel::nameAt(int row) const
{
    return row >= 0 && row < _stars.size() ? _stars.at(row).name : QString();
}

int CatalogStarsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so only the root reports the list's size.
    return parent.isValid() ? 0 : int(_stars.size());
}

QVariant CatalogStarsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogStarPerson &star = _stars.at(index.row());
    switch (role) {
    case NameRole:
        return star.name;
    case ImageUrlRole:
        return star.imageUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogStarsModel::roleNames() const
{
    return {{NameRole, "name"}, {ImageUrlRole, "imageUrl"}};
}
