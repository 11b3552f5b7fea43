#pragma once

#include <QString>

#include <functional>

// Where a download is written. The name comes from the last segment of the URL's path, which the
// server's owner chooses: it is made a plain file name of the documents folder, whatever it holds.
namespace DownloadFileName {

// The URL's last path segment, percent-decoded and made safe (see safe()); "video_{id}.mp4" when
// the URL has no path segment or its last one is empty.
[[nodiscard]] QString fromUrl(const QString &url, const QString &taskId);

// `name` as one plain file name: no path separators, control characters or characters Windows
// refuses, not "." or "..", no leading dots, no trailing dots or spaces, no name Windows reserves
// for devices, at most 160 characters (the extension kept). `fallback` when nothing is left.
[[nodiscard]] QString safe(const QString &name, const QString &fallback);

// A path in `dir` for `fileName` that no file and no reservation holds yet: the name itself, else
// "name (2).ext", "name (3).ext" and so on. A name is taken when the file exists, when one of its
// part or temp files exists, or when `isReserved` says so (a queued download means to write it).
[[nodiscard]] QString uniquePath(const QString &dir, const QString &fileName,
                                 const std::function<bool(const QString &path)> &isReserved);

} // namespace DownloadFileName
