/*
 * Hands a list of watchlist items to QML views as roles, replacing the whole list under a model
 * reset on each setItems().
 */
#include "my_watchlist_items_model.h"

#include "watchlist_poster_url.h"

MyWatchlistItemsModel::MyWatchlistItemsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void MyWatchlistItemsModel::setItems(QList<LocalWatchlistItem> items)
{
    // Compared before the move below, which leaves items without a dependable size.
    const bool countChanges = items.size() != _items.size();
    beginResetModel();
    _items = std::move(items);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int MyWatchlistItemsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant MyWatchlistItemsModel::data(const QModelIndex &index, int role) const
{
    // Refuses indexes of other models, rows out of range and child indexes, so the row given to
    // at() exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LocalWatchlistItem &item = _items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return item.title;
    case TypeLabelRole:
        return item.type.toUpper();
    case YearRole:
        return item.year.value_or(QString());
    case PosterUrlRole:
        return fullPosterUrl(item.poster.value_or(QString()), _mediaBaseUrl);
    case UnsyncedRole:
        return !item.syncedToServer;
    case TitleIdRole:
        // QML numbers are doubles; ids stay exact up to 2^53.
        return double(item.titleId);
    default:
        return {};
    }
}

QHash<int, QByteArray> MyWatchlistItemsModel::roleNames() const
{
    return {
        {TitleRole, "title"},         {TypeLabelRole, "typeLabel"}, {YearRole, "year"},
        {PosterUrlRole, "posterUrl"}, {UnsyncedRole, "unsynced"},   {TitleIdRole, "titleId"},
    };
}
