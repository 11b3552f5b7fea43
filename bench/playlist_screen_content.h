#pragma once

#include "velmo_playlist_screen.h"

// Whether the playlist screen has loaded what it draws first: the rows of the category overview,
// or else its cards.
inline bool showsFirstContent(VelmoPlaylistScreen &screen)
{
    if (screen.loading())
        return false;
    if (screen.body() == VelmoPlaylistScreen::Overview)
        return !screen.categories().isEmpty();
    return screen.rows()->rowCount() > 0;
}
