#pragma once

#include <QString>

// What of an address may go to a log or an error text. Playlist and stream addresses often carry a
// portal user's password: in a user part ("user:password@"), in a portal user path
// ("/u/{user}/{password}"), in other path segments ("/live/{user}/{password}/1.ts") or in the query.
namespace RedactedUrl {

// The scheme, host and port, and of the path only its last segment (the file's name) when there
// are several; a portal user path reads "/u/…", a single segment only its extension, and a query
// "?…". The user part and the fragment are dropped. A local path keeps its file's name only.
[[nodiscard]] QString of(const QString &address);

// `text` with every address in it (http, https, rtmp, rtsp, udp, file) in its redacted form.
[[nodiscard]] QString inText(const QString &text);

} // namespace RedactedUrl
