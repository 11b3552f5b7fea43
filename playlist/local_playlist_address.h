#pragma once

#include <QString>

// Playlists that are files on this computer. They are saved and opened like any other playlist,
// by address: a "file:" URL, read again from disk every time the playlist opens.
namespace LocalPlaylistAddress {

// Whether `address` names a file on this computer ("file:" followed by a local path).
[[nodiscard]] bool isLocal(const QString &address);

// The local path of a "file:" address.
[[nodiscard]] QString pathOf(const QString &address);

// What the player was asked to open from outside (its command line, a second start, a file
// dropped on the window) as a playlist address: an http(s) or file: URL stays as it is; anything
// else is a path, relative ones taken from `workingDirectory`.
[[nodiscard]] QString fromOutside(const QString &fileOrUrl, const QString &workingDirectory);

// A path the user typed or chose in a file dialog as its "file:" URL.
[[nodiscard]] QString fromPath(const QString &path);

// The name a local playlist is saved under at first: the file's name without its extension.
[[nodiscard]] QString defaultName(const QString &address);

} // namespace LocalPlaylistAddress
