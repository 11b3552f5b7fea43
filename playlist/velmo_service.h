#pragma once

#include "velmo_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The playlist loader: turns what the user typed into a playlist address, downloads it and
// parses it. Keeps no state and caches nothing: every fetch downloads again.
// Failures are thrown as PlaylistError.
namespace VelmoService {

// A URL (exactly "http://" or "https://" at the start) stays as it is; anything else is a
// personal code: "http://{portalHost}/{code}.m3u". Throws PlaylistError (Argument) on empty input.
[[nodiscard]] QString buildPlaylistUrl(const QString &input);

// GET the playlist (no time-out, redirects followed), require status 200, then parse it off the
// user-interface thread. Items come back in file order, in a new list on every call.
QCoro::Task<VelmoPlaylist> fetchPlaylist(QString input);

// Reads and parses a playlist file from disk (mapped, not copied); for velmo-tool.
[[nodiscard]] VelmoPlaylist loadPlaylistFile(const QString &path);

// Parses a playlist body already in memory.
[[nodiscard]] VelmoPlaylist parsePlaylist(QByteArray body);

// The logo of an #EXTINF line: the first tvg-logo value; absolute http(s) URLs stay, other
// values are appended to mediaBaseUrl; nothing when absent or empty.
[[nodiscard]] std::optional<QString> _parseLogo(const QString &line);

} // namespace VelmoService
