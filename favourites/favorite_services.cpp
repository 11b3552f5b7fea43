/*
 * Wires both stores to one preference store, favourites before the groups that use them.
 */
#include "favorite_services.h"

FavoriteServices::FavoriteServices(PreferenceStore &preferences, QObject *parent)
    : QObject(parent)
    , _favorites(preferences)
    , _groups(preferences, _favorites)
{
}
