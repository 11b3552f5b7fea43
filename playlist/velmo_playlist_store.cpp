/*
 * Keeps the saved playlists as a list of strings in the preference store. Each change loads the
 * list, alters that copy and saves it whole, so one change has to finish before the next begins.
 * URLs are trimmed before they are compared or added. Entries of the earlier format are matched by
 * their text as stored, and the next save writes them back as JSON.
 */
#include "velmo_playlist_store.h"

#include "text_whitespace.h"
#include "preference_store.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString key = u"velmo_saved_playlists_v2"_s;

SavedPlaylist decode(const QString &element)
{
    // Text that is not JSON gives a document without an object. A bare code such as abc therefore
    // falls through to the last line and becomes url abc with name abc.
    const QJsonDocument document = QJsonDocument::fromJson(element.toUtf8());
    if (document.isObject())
        if (auto playlist = SavedPlaylist::fromJson(document.object()))
            return *playlist;
    return SavedPlaylist{element, element};
}

} // namespace

VelmoPlaylistStore::VelmoPlaylistStore(PreferenceStore &store)
    : _store(store)
{
}

QList<SavedPlaylist> VelmoPlaylistStore::loadPlaylists() const
{
    QList<SavedPlaylist> playlists;
    for (const QString &element : _store.getStringList(key).value_or(QStringList()))
        playlists.append(decode(element));
    return playlists;
}

void VelmoPlaylistStore::savePlaylists(const QList<SavedPlaylist> &playlists)
{
    QStringList elements;
    elements.reserve(playlists.size());
    for (const SavedPlaylist &playlist : playlists)
        elements.append(playlist.toJsonText());
    _store.setStringList(key, elements);
}

void VelmoPlaylistStore::addPlaylist(const QString &url, const QString &name)
{
    const QString trimmedUrl = TextWhitespace::trimmed(url);
    if (trimmedUrl.isEmpty())
        return;
    QList<SavedPlaylist> playlists = loadPlaylists();
    // Every entry of this URL goes before the new one is put in front, so no duplicate remains:
    // adding B to the list A, B gives B, A.
    playlists.removeIf([&](const SavedPlaylist &p) { return p.url == trimmedUrl; });
    playlists.prepend(SavedPlaylist{trimmedUrl, TextWhitespace::trimmed(name)});
    savePlaylists(playlists);
}

void VelmoPlaylistStore::removePlaylist(const QString &url)
{
    const QString trimmedUrl = TextWhitespace::trimmed(url);
    QList<SavedPlaylist> playlists = loadPlaylists();
    // The list is written back even when nothing matched.
    playlists.removeIf([&](const SavedPlaylist &p) { return p.url == trimmedUrl; });
    savePlaylists(playlists);
}

void VelmoPlaylistStore::renamePlaylist(const QString &url, const QString &newName)
{
    const QString trimmedUrl = TextWhitespace::trimmed(url);
    QList<SavedPlaylist> playlists = loadPlaylists();
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&](const SavedPlaylist &p) { return p.url == trimmedUrl; });
    // Returning before the save also leaves entries of the earlier format in their stored form.
    if (found == playlists.end())
        return;
    *found = SavedPlaylist{trimmedUrl, TextWhitespace::trimmed(newName)};
    savePlaylists(playlists);
}

