/*
 * Turns a command-line input into a playlist, from disk when it names a file and over the network
 * otherwise, and blocks until the items are there.
 */
#include "playlist_input.h"

#include "blocking_wait.h"
#include "http_client.h"
#include "network_access.h"
#include "settings.h"
#include "velmo_service.h"

#include <QFileInfo>
#include <QNetworkAccessManager>

VelmoPlaylist PlaylistInput::load(const QString &input)
{
    const Settings settings = Settings::fromEnvironment();
    if (QFileInfo(input).isFile())
        return VelmoService::loadPlaylistFile(input, settings.mediaBaseUrl);
    NetworkAccess::trustCertificates(settings.extraCaCertificates);
    // http is built on network, and both must outlive the fetch, which blockingWait ensures by
    // finishing before they go out of scope.
    QNetworkAccessManager network;
    const HttpClient http(network);
    return blockingWait(VelmoService::fetchPlaylist(http, settings, input));
}
