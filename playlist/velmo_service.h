#pragma once

#include "velmo_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class HttpCancelHandle;
class HttpClient;
class Settings;

// The playlist loader: turns what the user typed into a playlist address, downloads it and
// parses it. Keeps no state and caches nothing: every fetch downloads again.
// Failures are thrown as PlaylistError.
namespace VelmoService {

// A URL (exactly "http://" or "https://" at the start, or a local "file:" URL) stays as it is;
// anything else is a personal code: "http://{portalHost}/{code}.m3u". Throws PlaylistError (Argument) on empty input.
[[nodiscard]] QString buildPlaylistUrl(const Settings &settings, const QString &input);

// GET the playlist through `http` (its time-outs apply; redirects followed), require status 200,
// then parse it off the user-interface thread; a "file:" address is read from disk instead
// (mapped, off that thread). Items come back in file order, in a new list on
// every call. A cancelled request throws PlaylistError (Network) like any other transfer failure.
QCoro::Task<VelmoPlaylist> fetchPlaylist(const HttpClient &http, const Settings &settings, QString input,
                                         std::shared_ptr<HttpCancelHandle> cancel = {});

// Reads and parses a playlist file from disk (mapped, not copied); for velmo-tool.
[[nodiscard]] VelmoPlaylist loadPlaylistFile(const QString &path, const QString &mediaBaseUrl = {});

// Parses a playlist body already in memory; relative logo paths are appended to `mediaBaseUrl`.
[[nodiscard]] VelmoPlaylist parsePlaylist(QByteArray body, const QString &mediaBaseUrl = {});

// The logo of an #EXTINF line: the first tvg-logo value; absolute http(s) URLs stay, other
// values are appended to `mediaBaseUrl`; nothing when absent or empty.
[[nodiscard]] std::optional<QString> _parseLogo(const QString &line, const QString &mediaBaseUrl);

} // namespace VelmoService
