#include "playlist_open_requests.h"

#include "local_playlist_address.h"

using namespace Qt::StringLiterals;

void PlaylistOpenRequests::request(const QString &address)
{
    // Only playlists: an address from another program that is no web or file address is dropped.
    if (!address.isEmpty() && canOpen(QUrl(address)))
        _pending = address;
    Q_EMIT requested();
}

bool PlaylistOpenRequests::canOpen(const QUrl &url)
{
    return url.isLocalFile() || url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

void PlaylistOpenRequests::openDropped(const QUrl &url)
{
    if (!canOpen(url))
        return;
    request(url.isLocalFile() ? LocalPlaylistAddress::fromPath(url.toLocalFile()) : url.toString(QUrl::FullyEncoded));
}

std::optional<QString> PlaylistOpenRequests::take()
{
    return std::exchange(_pending, std::nullopt);
}
