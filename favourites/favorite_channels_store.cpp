/*
 * Stores the favourite channels and the names of the user's groups as two separate preference
 * entries, linked only by the group name a favourite carries. A change to the favourites pairs
 * read with write: read splits the stored elements into favourites and unreadable texts, and write
 * needs both halves back, or the unreadable ones would be lost. Each read also notes whether it
 * met a problem, for takeReadProblem to report later. Removing a group is the one operation here
 * that changes both entries.
 */
#include "favorite_channels_store.h"

#include "preference_store.h"
#include "stored_record_list.h"

#include <algorithm>

using namespace Qt::StringLiterals;

FavoriteChannelsStore::FavoriteChannelsStore(PreferenceStore &preferences, Clock clock)
    : _preferences(preferences)
    , _clock(std::move(clock))
{
}

QDateTime FavoriteChannelsStore::now() const
{
    // An empty clock means the system time.
    return _clock ? _clock() : QDateTime::currentDateTime();
}

FavoriteChannelsStore::Stored FavoriteChannelsStore::read()
{
    // Taken once, so that all favourites without a usable date get the same time within one read.
    const QDateTime readAt = now();
    StoredRecordList::Contents<FavoriteChannel> contents = StoredRecordList::read<FavoriteChannel>(
        _preferences, QString::fromLatin1(key), readAt, [&readAt](const QJsonValue &element) {
            return element.isObject() ? FavoriteChannel::fromJson(element.toObject(), readAt) : std::nullopt;
        });
    // Stays set once found: a later read without problems must not erase one that has not been
    // told yet.
    _problemFound = _problemFound || contents.problem;
    return {std::move(contents.records), std::move(contents.unreadable)};
}

void FavoriteChannelsStore::write(const QList<FavoriteChannel> &favorites, const QStringList &unreadable)
{
    QStringList texts;
    texts.reserve(favorites.size());
    for (const FavoriteChannel &favorite : favorites)
        texts << favorite.toJsonText();
    StoredRecordList::write(_preferences, QString::fromLatin1(key), texts, unreadable);
}

QList<FavoriteChannel> FavoriteChannelsStore::loadFavorites()
{
    return read().favorites;
}

void FavoriteChannelsStore::saveFavorites(const QList<FavoriteChannel> &favorites)
{
    // Callers never receive the unreadable texts, so they are read again here and written back
    // beside the new list.
    write(favorites, read().unreadable);
}

void FavoriteChannelsStore::addFavorite(const FavoriteChannel &favorite)
{
    Stored stored = read();
    // Favourites compare by name alone, so one with the same name but other addresses is not
    // added, and the stored one stays as it is.
    if (stored.favorites.contains(favorite))
        return;
    stored.favorites.append(favorite);
    write(stored.favorites, stored.unreadable);
}

void FavoriteChannelsStore::removeFavoriteByName(const QString &name)
{
    Stored stored = read();
    stored.favorites.removeIf([&name](const FavoriteChannel &favorite) { return favorite.name == name; });
    write(stored.favorites, stored.unreadable);
}

void FavoriteChannelsStore::updateChannelGroup(const QString &name, const std::optional<QString> &group)
{
    Stored stored = read();
    const auto found = std::find_if(stored.favorites.begin(), stored.favorites.end(),
                                    [&name](const FavoriteChannel &favorite) { return favorite.name == name; });
    if (found == stored.favorites.end())
        return;
    *found = found->copyWith(group);
    write(stored.favorites, stored.unreadable);
}

std::optional<QString> FavoriteChannelsStore::takeReadProblem()
{
    // Asking before a problem is found does not use up the message. Once told, this object stays
    // silent, even if a later read finds another problem.
    if (!_problemFound || _problemTold)
        return std::nullopt;
    _problemTold = true;
    return u"Some favorite channels could not be read; they are kept aside"_s;
}

UserGroupsStore::UserGroupsStore(PreferenceStore &preferences, FavoriteChannelsStore &favorites)
    : _preferences(preferences)
    , _favorites(favorites)
{
}

QStringList UserGroupsStore::loadGroups() const
{
    return _preferences.getStringList(QString::fromLatin1(key)).value_or(QStringList());
}

void UserGroupsStore::saveGroups(const QStringList &groups)
{
    _preferences.setStringList(QString::fromLatin1(key), groups);
}

void UserGroupsStore::addGroup(const QString &name)
{
    QStringList groups = loadGroups();
    if (groups.contains(name))
        return;
    groups.append(name);
    // For example "Zoo" comes before "anime", since Z is 90 and a is 97.
    std::sort(groups.begin(), groups.end()); // code units: capitals before small letters
    saveGroups(groups);
}

void UserGroupsStore::removeGroup(const QString &name)
{
    // Members leave the group before the group goes: stopped between the two writes, the group
    // is still there with its members, or there and empty, never gone with members filed under it.
    QList<FavoriteChannel> favorites = _favorites.loadFavorites();
    bool changed = false;
    for (FavoriteChannel &favorite : favorites) {
        // An ungrouped favourite never matches, not even an empty name, because an unset optional
        // differs from every string.
        if (favorite.userGroup == name) {
            favorite = favorite.copyWith(std::nullopt);
            changed = true;
        }
    }
    if (changed)
        _favorites.saveFavorites(favorites);
    QStringList groups = loadGroups();
    groups.removeOne(name);
    saveGroups(groups);
}
