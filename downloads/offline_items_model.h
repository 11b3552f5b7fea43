/*
 * Presents a list of offline items to Qt views as a flat list model, with its own roles for an
 * item's name, logo and file path.
 */
#pragma once

#include "offline_content_item.h"

#include <QAbstractListModel>
#include <QList>

// The offline library's items in the order the screen shows them.
class OfflineItemsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Numbered above Qt::UserRole, so they cannot clash with Qt's built-in roles.
    enum Role { NameRole = Qt::UserRole + 1, LogoUrlRole, FilePathRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setItems(QList<OfflineContentItem> items);
    [[nodiscard]] const QList<OfflineContentItem> &items() const { return _items; }

private:
    QList<OfflineContentItem> _items;
};
