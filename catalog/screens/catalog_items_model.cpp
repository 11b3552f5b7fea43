/*
 * Keeps catalog titles for poster cards. setItems resets the model, while append announces only
 * the new rows, so a view can keep the rows it has. data derives caption, poster and rating from
 * the item on each read, and titleAt gives what opening a row needs.
 */
#include "catalog_items_model.h"

using namespace Qt::StringLiterals;

CatalogItemsModel::CatalogItemsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CatalogItemsModel::setItems(QList<CatalogItem> items)
{
    // An equal list causes no reset, so views keep their state.
    if (items == _items)
        return;
    const bool countChanges = items.size() != _items.size();
    beginResetModel();
    _items = std::move(items);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void CatalogItemsModel::append(const QList<CatalogItem> &items)
{
    // An empty page would give beginInsertRows a last row before the first, which it does not
    // accept.
    if (items.isEmpty())
        return;
    // Both bounds are inclusive: 20 titles added to 20 are rows 20 to 39.
    beginInsertRows({}, int(_items.size()), int(_items.size() + items.size() - 1));
    _items += items;
    endInsertRows();
    Q_EMIT countChanged();
}

CatalogItem CatalogItemsModel::itemAt(int row) const
{
    return row >= 0 && row < _items.size() ? _items.at(row) : CatalogItem{};
}

QVariantMap CatalogItemsModel::titleAt(int row) const
{
    if (row < 0 || row >= _items.size())
        return {};
    const CatalogItem &item = _items.at(row);
    bool isNumber = false;
    const qint64 id = item.id.toLongLong(&isNumber, 10);
    // A nullptr variant reaches QML as null. An id such as "12a" is no number and gives null here.
    return {{u"title"_s, item.title},
            {u"localId"_s, isNumber ? QVariant(id) : QVariant::fromValue(nullptr)},
            {u"tmdbId"_s, item.tmdbId ? QVariant(*item.tmdbId) : QVariant::fromValue(nullptr)}};
}

int CatalogItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant CatalogItemsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid, foreign or out-of-range index before at(), which requires a row that
    // exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogItem &item = _items.at(index.row());
    switch (role) {
    case CaptionRole:
        return catalogTitleWithYear(item);
    case PosterUrlRole:
        return catalogPosterUrl(item).value_or(QString());
    case RatingRole:
        return catalogDisplayRating(item).value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogItemsModel::roleNames() const
{
    return {{CaptionRole, "caption"}, {PosterUrlRole, "posterUrl"}, {RatingRole, "rating"}};
}
