#pragma once

#include "favorite_channel.h"

#include <QStringList>

#include <functional>
#include <optional>

class PreferenceStore;

// The favourite channels, in the order they were added, under "favorite_channels" (one JSON array
// text). Every change reads the whole list, changes it and writes it whole. An element that cannot
// be read is kept in the stored list as it was (never dropped by a later write) and left out of
// what the screens get; a stored value that is no JSON array at all is first set aside under
// "favorite_channels.damaged-{milliseconds}". Either is told once, through takeReadProblem().
// Failures of the preference store throw StoreError.
class FavoriteChannelsStore
{
public:
    using Clock = std::function<QDateTime()>;

    explicit FavoriteChannelsStore(PreferenceStore &preferences, Clock clock = {});

    [[nodiscard]] QList<FavoriteChannel> loadFavorites();
    void saveFavorites(const QList<FavoriteChannel> &favorites);
    // Appended unless a favourite of that name (exactly) is stored.
    void addFavorite(const FavoriteChannel &favorite);
    void removeFavoriteByName(const QString &name);
    // Files the first favourite of that name under `group` (none: ungrouped); nothing without one.
    void updateChannelGroup(const QString &name, const std::optional<QString> &group);

    // What to tell the user, once, after a read that found something it could not read.
    [[nodiscard]] std::optional<QString> takeReadProblem();

    static constexpr const char *key = "favorite_channels";

private:
    struct Stored
    {
        QList<FavoriteChannel> favorites;
        QStringList unreadable; // the JSON texts of elements that could not be read
    };
    [[nodiscard]] Stored read();
    void write(const QList<FavoriteChannel> &favorites, const QStringList &unreadable);
    [[nodiscard]] QDateTime now() const;

    PreferenceStore &_preferences;
    Clock _clock;
    bool _problemFound = false;
    bool _problemTold = false;
};

// The names of the user's own groups under "user_channel_groups", sorted by code units after
// each addition.
class UserGroupsStore
{
public:
    UserGroupsStore(PreferenceStore &preferences, FavoriteChannelsStore &favorites);

    [[nodiscard]] QStringList loadGroups() const;
    void saveGroups(const QStringList &groups);
    void addGroup(const QString &name);
    // Ungroups the group's favourites (written only when one was in it), then removes the group.
    void removeGroup(const QString &name);

    static constexpr const char *key = "user_channel_groups";

private:
    PreferenceStore &_preferences;
    FavoriteChannelsStore &_favorites;
};
