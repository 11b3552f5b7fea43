/*
 * Holds the list of saved playlists and serves name, address and badge text for each row; new
 * content comes in whole, through setPlaylists().
 */
#include "saved_playlists_model.h"

using namespace Qt::StringLiterals;

int SavedPlaylistsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_playlists.size());
}

QVariant SavedPlaylistsModel::data(const QModelIndex &index, int role) const
{
    // Turns away stale indexes and those of other models, so at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SavedPlaylist &playlist = _playlists.at(index.row());
    switch (role) {
    case NameRole:
        return playlist.name;
    case UrlRole:
        return playlist.url;
    case InitialRole:
        return initialOf(playlist.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedPlaylistsModel::roleNames() const
{
    return {{NameRole, "name"}, {UrlRole, "url"}, {InitialRole, "initial"}};
}

void SavedPlaylistsModel::setPlaylists(QList<SavedPlaylist> playlists)
{
    // A full reset: views drop their rows and read them all again.
    beginResetModel();
    _playlists = std::move(playlists);
    endResetModel();
}

QString SavedPlaylistsModel::initialOf(const QString &name)
{
    if (name.isEmpty())
        return u"P"_s;
    // A character outside the basic plane is two UTF-16 units: keep it whole.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    // Upper-casing can lengthen the text: "ß" becomes "SS".
    return name.left(length).toUpper();
}
