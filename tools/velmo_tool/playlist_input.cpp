#include "playlist_input.h"

#include "platform/blocking_wait.h"
#include "playlist/velmo_service.h"

#include <QFileInfo>

VelmoPlaylist PlaylistInput::load(const QString &input)
{
    if (QFileInfo(input).isFile())
        return VelmoService::loadPlaylistFile(input);
    return blockingWait(VelmoService::fetchPlaylist(input));
}
