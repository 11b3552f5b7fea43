/*
 * Serves a list of actors to views as names and pictures. setPeople replaces the whole list in a
 * model reset, and nameAt answers for a single row without needing a model index.
 */
#include "catalog_people_model.h"

CatalogPeopleModel::CatalogPeopleModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CatalogPeopleModel::setPeople(QList<CatalogStarPerson> people)
{
    // Taken before the move, while both sizes can still be compared; countChanged is emitted only
    // after the reset, when rowCount gives the new size.
    const bool countChanges = people.size() != _people.size();
    beginResetModel();
    _people = std::move(people);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QString CatalogPeopleModel::nameAt(int row) const
{
    return row >= 0 && row < _people.size() ? _people.at(row).name : QString();
}

int CatalogPeopleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_people.size());
}

QVariant CatalogPeopleModel::data(const QModelIndex &index, int role) const
{
    // Past this check the row exists, as at() requires.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogStarPerson &person = _people.at(index.row());
    switch (role) {
    case NameRole:
        return person.name;
    case ImageUrlRole:
        return person.imageUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogPeopleModel::roleNames() const
{
    return {{NameRole, "name"}, {ImageUrlRole, "imageUrl"}};
}
