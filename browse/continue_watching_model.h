#pragma once

#include "watch_history_item.h"

#include <QAbstractListModel>
#include <QList>

// The "Continue Watching" cards, in the order the watch history gives.
class ContinueWatchingModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SourceRole,
        LogoUrlRole,
        ProgressRole,
        RemainingTextRole,
        PercentTextRole,
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setItems(QList<WatchHistoryItem> items);
    [[nodiscard]] const QList<WatchHistoryItem> &items() const { return _items; }

    // "{remaining} left" and "{percent}% watched" (the fraction of a percent dropped).
    [[nodiscard]] static QString remainingText(const WatchHistoryItem &item);
    [[nodiscard]] static QString percentText(const WatchHistoryItem &item);

private:
    QList<WatchHistoryItem> _items;
};
