#pragma once

#include <QString>

// The guide cache's file is written whole or not at all: the downloaded gzip data is inflated,
// its text checked (an encoding the reader knows; well-formed UTF-8 when it is UTF-8) and written
// beside the cache file, which it replaces only once complete. A killed process or a full disk
// leaves the previous cache as it was.
namespace GuideCacheFile {

// The inflated text larger than this is refused.
constexpr qint64 maxTextBytes = qint64(2) << 30;

// Inflates the gzip file at `gzipPath` into `cachePath`; the error text, or nothing when it worked.
[[nodiscard]] QString inflateInto(const QString &gzipPath, const QString &cachePath, qint64 limit = maxTextBytes);

} // namespace GuideCacheFile
