#pragma once

#include "favorite_channels_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PreferenceStore;

// The favourite channels and the user's groups of them. Made once by the application (or by a
// test) and handed to the screens that show or change favourites: one store object each, so the
// damaged-entry message is told once per run.
class FavoriteServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")

public:
    explicit FavoriteServices(PreferenceStore &preferences, QObject *parent = nullptr);

    [[nodiscard]] FavoriteChannelsStore &favorites() { return _favorites; }
    [[nodiscard]] UserGroupsStore &groups() { return _groups; }

private:
    FavoriteChannelsStore _favorites;
    UserGroupsStore _groups;
};
