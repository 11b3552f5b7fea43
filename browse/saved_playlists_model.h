#pragma once

#include "velmo_models.h"

#include <QAbstractListModel>
#include <QList>

// The saved playlists as the home screen lists them, in stored order.
class SavedPlaylistsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, UrlRole, InitialRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setPlaylists(QList<SavedPlaylist> playlists);
    [[nodiscard]] const QList<SavedPlaylist> &playlists() const { return _playlists; }

    // The tile's badge: the name's first character upper-cased, or "P" for an empty name.
    [[nodiscard]] static QString initialOf(const QString &name);

private:
    QList<SavedPlaylist> _playlists;
};
