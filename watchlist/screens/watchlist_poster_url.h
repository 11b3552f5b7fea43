#pragma once

#include <QString>

// The address of a watchlist title's poster: none for an empty poster, a web address as it is,
// anything else under the media base URL.
[[nodiscard]] QString fullPosterUrl(const QString &poster, const QString &mediaBaseUrl);
