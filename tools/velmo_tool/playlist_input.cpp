#include "playlist_input.h"

#include "blocking_wait.h"
#include "velmo_service.h"

#include <QFileInfo>

VelmoPlaylist PlaylistInput::load(const QString &input)
{
    if (QFileInfo(input).isFile())
        return VelmoService::loadPlaylistFile(input);
    return blockingWait(VelmoService::fetchPlaylist(input));
}
