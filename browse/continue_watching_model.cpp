/*
 * Presents watch-history items as a flat, read-only list model, with progress, remaining time and
 * percentage worked out from the item each time a role is read.
 */
#include "continue_watching_model.h"

#include "velmo_watch_history_service.h"

using namespace Qt::StringLiterals;

int ContinueWatchingModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant ContinueWatchingModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list, which keeps the at() call below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WatchHistoryItem &item = _items.at(index.row());
    switch (role) {
    case TitleRole:
        return item.title;
    case SourceRole:
        return item.source;
    case LogoUrlRole:
        return item.logoUrl.value_or(QString());
    case ProgressRole:
        return item.progress();
    case RemainingTextRole:
        return remainingText(item);
    case PercentTextRole:
        return percentText(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> ContinueWatchingModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SourceRole, "source"},
            {LogoUrlRole, "logoUrl"},
            {ProgressRole, "progress"},
            {RemainingTextRole, "remainingText"},
            {PercentTextRole, "percentText"}};
}

void ContinueWatchingModel::setItems(QList<WatchHistoryItem> items)
{
    // The swap must happen between the two reset calls, so that views drop their old indexes and
    // read everything again.
    beginResetModel();
    _items = std::move(items);
    endResetModel();
}

QString ContinueWatchingModel::remainingText(const WatchHistoryItem &item)
{
    return WatchHistoryService::formatDuration(item.remaining()) + u" left"_s;
}

QString ContinueWatchingModel::percentText(const WatchHistoryItem &item)
{
    // The conversion cuts off the fraction: a progress of 0.996 reads "99% watched".
    return QString::number(int(item.progress() * 100)) + u"% watched"_s;
}
