#pragma once

#include "velmo_models.h"

#include <QList>
#include <QString>

class PreferenceStore;

// The user's saved playlists, most recently added first, under "velmo_saved_playlists_v2" (one
// JSON object text per element). Every operation reads the stored list afresh and writes the whole
// list back; nothing is cached. Failures of the preference store throw StoreError.
class VelmoPlaylistStore
{
public:
    explicit VelmoPlaylistStore(PreferenceStore &store);

    // Elements that are not {"url": string, "name": string} are entries of an earlier format whose
    // url and name are both the element's text; nothing is dropped and a read writes nothing.
    [[nodiscard]] QList<SavedPlaylist> loadPlaylists() const;
    void savePlaylists(const QList<SavedPlaylist> &playlists);
    // Moves an already saved URL to the front under the new name; an empty URL changes nothing.
    void addPlaylist(const QString &url, const QString &name);
    // Removes every entry of that URL (compared exactly after trimming the argument).
    void removePlaylist(const QString &url);
    // Renames the first entry of that URL in place; writes nothing when there is none.
    void renamePlaylist(const QString &url, const QString &newName);

private:
    PreferenceStore &_store;
};
