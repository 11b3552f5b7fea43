#pragma once

#include "local_watchlist_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The items of this device's watchlist that the My Watchlist screen shows (those of its type
// filter), in stored order, with what a card shows of each.
class MyWatchlistItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by MyWatchlistScreen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        TypeLabelRole, // the type in capitals
        YearRole,      // empty without one
        PosterUrlRole, // empty without a poster
        UnsyncedRole,  // the portal is not known to hold the title yet
        TitleIdRole,
    };
    Q_ENUM(Role)

    explicit MyWatchlistItemsModel(QObject *parent = nullptr);

    // Where posters that are no web address live; set before items are.
    void setMediaBaseUrl(const QString &mediaBaseUrl) { _mediaBaseUrl = mediaBaseUrl; }
    void setItems(QList<LocalWatchlistItem> items);

    [[nodiscard]] int count() const { return int(_items.size()); }
    [[nodiscard]] bool isRow(int row) const { return row >= 0 && row < _items.size(); }
    [[nodiscard]] const LocalWatchlistItem &item(int row) const { return _items.at(row); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QString _mediaBaseUrl;
    QList<LocalWatchlistItem> _items;
};
