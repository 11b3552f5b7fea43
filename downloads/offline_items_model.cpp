/*
 * Offers a list of offline items to views as flat rows with three named roles; setItems replaces
 * the whole list at once.
 */
#include "offline_items_model.h"

int OfflineItemsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant OfflineItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OfflineContentItem &item = _items.at(index.row());
    switch (role) {
    case NameRole:
        return item.name;
    case LogoUrlRole:
        return item.logoUrl;
    case FilePathRole:
        return item.filePath;
    default:
        return {};
    }
}

QHash<int, QByteArray> OfflineItemsModel::roleNames() const
{
    return {{NameRole, "name"}, {LogoUrlRole, "logoUrl"}, {FilePathRole, "filePath"}};
}

void OfflineItemsModel::setItems(QList<OfflineContentItem> items)
{
    // The swap must stay between these two calls, or views would keep indexes into the old list.
    beginResetModel();
    _items = std::move(items);
    endResetModel();
}
