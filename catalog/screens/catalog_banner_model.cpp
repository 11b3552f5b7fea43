/*
 * Holds the banners of a carousel as a flat list model that setBanners replaces as a whole. A view
 * reads the rows through rowCount, roleNames and data, while titleAt hands over what is needed to
 * open one.
 */
#include "catalog_banner_model.h"

using namespace Qt::StringLiterals;

CatalogBannerModel::CatalogBannerModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CatalogBannerModel::setBanners(QList<CatalogBannerItem> banners)
{
    // Compared before the move below, which leaves the argument in an unspecified state. A model
    // reset does not emit countChanged by itself.
    const bool countChanges = banners.size() != _banners.size();
    beginResetModel();
    _banners = std::move(banners);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

QVariantMap CatalogBannerModel::titleAt(int row) const
{
    if (row < 0 || row >= _banners.size())
        return {};
    const CatalogBannerItem &banner = _banners.at(row);
    bool isNumber = false;
    // The whole text must be a decimal number: "12" gives 12, while "12a" or an empty id clears
    // isNumber.
    const qint64 id = banner.localId.toLongLong(&isNumber, 10);
    return {{u"title"_s, banner.title},
            {u"localId"_s, isNumber ? QVariant(id) : QVariant()},
            {u"tmdbId"_s, banner.tmdbId ? QVariant(QString::number(*banner.tmdbId)) : QVariant()}};
}

int CatalogBannerModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row used as parent has no children.
    return parent.isValid() ? 0 : int(_banners.size());
}

QVariant CatalogBannerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogBannerItem &banner = _banners.at(index.row());
    switch (role) {
    case TitleRole:
        return banner.title;
    case PictureUrlRole:
        return banner.backdropUrl.isEmpty() ? banner.posterUrl : banner.backdropUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogBannerModel::roleNames() const
{
    return {{TitleRole, "title"}, {PictureUrlRole, "pictureUrl"}};
}
