#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Which addresses from the availability answer may go to the desktop's browser. The answer comes
// from third parties: a link is opened only as a web page, and a trailer only as a video of the
// video site, at an address made here from its id.

// The link as a web address: http or https with a host. Nothing for any other scheme
// ("javascript:", "file:", an app's own scheme) or for text that is no address.
[[nodiscard]] std::optional<QUrl> webLinkOf(const QString &link);

// The video id of a trailer address: https only, on youtube.com or one of its subdomains (the "v"
// query item) or on youtu.be or one of its subdomains (the first path segment). Hosts that only
// contain those names do not count. Ids hold letters, digits, "-" and "_" only; anything else
// gives nothing.
[[nodiscard]] std::optional<QString> youTubeVideoIdOf(const QString &trailerUrl);
