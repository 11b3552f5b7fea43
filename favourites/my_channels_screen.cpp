/*
 * Keeps copies of the stored favourites and groups, shows them as rows, and turns the view's calls
 * into playback requests, store changes and playlist files. _loadData() reads the stores, then
 * showRows() rebuilds the sections and rows from the copies. Calls by row number go through _rows
 * back to a favourite or a section, which works because these are rebuilt together. Store changes
 * run inside change(), which reads everything again afterwards, so references into _favorites do
 * not survive it. setServices() must come before any change, as the stores are reached through it.
 */
#include "my_channels_screen.h"

#include "detached_task.h"
#include "favorite_services.h"
#include "favorites_playlist_file.h"
#include "playlist_error.h"
#include "store_error.h"
#include "velmo_service.h"
#include "version_description.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

MyChannelsScreen::MyChannelsScreen(QObject *parent)
    : QObject(parent)
{
    // The only action of this screen's messages is "Undo", after a removal.
    connect(&_notice, &TimedNotice::actionTriggered, this, &MyChannelsScreen::_undoRemoval);
}

void MyChannelsScreen::setServices(FavoriteServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "MyChannelsScreen", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
    _loadData();
}

QString MyChannelsScreen::summary() const
{
    return countedNoun(_favorites.size(), u"favorite"_s) + u" • "_s + countedNoun(_groups.size(), u"group"_s);
}

void MyChannelsScreen::_loadData()
{
    if (!_services)
        return;
    _loading = true;
    Q_EMIT loadingChanged();
    _favorites = _services->favorites().loadFavorites();
    _groups = _services->groups().loadGroups();
    if (const std::optional<QString> problem = _services->favorites().takeReadProblem())
        _notice.show(*problem);
    // The rows are rebuilt before loading ends, so a view that waits for loadingChanged finds them
    // complete.
    showRows();
    _loading = false;
    Q_EMIT loadingChanged();
}

void MyChannelsScreen::showRows()
{
    // The sections hold positions in _favorites and the rows hold positions in both, so neither
    // may be rebuilt without the other.
    _sections = buildMyChannelsSections(_favorites, _groups);
    _rows.show(_favorites, _sections, _expanded);
    Q_EMIT dataChanged();
}

template<typename Change>
bool MyChannelsScreen::change(Change &&change)
{
    try {
        change();
        _loadData();
        return true;
    } catch (const StoreError &error) {
        // Read again on failure too, as part of the change may have been written. The error is
        // shown last, after any read problem _loadData() shows. Exceptions of other types pass
        // through to the caller.
        _loadData();
        _notice.show(error.message());
        return false;
    }
}

const FavoriteChannel *MyChannelsScreen::favoriteAt(int row) const
{
    const MyChannelsRowsModel::Row *found = _rows.rowAt(row);
    // Null for a header or a row out of range. The pointer leads into _favorites, so it holds only
    // until the next _loadData().
    return found && !found->isHeader ? &_favorites.at(found->favorite) : nullptr;
}

void MyChannelsScreen::toggleSection(int row)
{
    const MyChannelsRowsModel::Row *found = _rows.rowAt(row);
    if (!found || !found->isHeader)
        return;
    const QString key = _sections.at(found->section).key;
    if (!_expanded.remove(key))
        _expanded.insert(key);
    showRows();
}

void MyChannelsScreen::play(int row)
{
    if (const FavoriteChannel *favorite = favoriteAt(row))
        _playChannel(*favorite);
}

void MyChannelsScreen::_playChannel(const FavoriteChannel &favorite)
{
    if (favorite.variants.size() < 2) {
        Q_EMIT playRequested(favorite.name, favorite.logoUrl, favorite.streamUrl());
        return;
    }
    _showQualityOptions(favorite);
}

void MyChannelsScreen::_showQualityOptions(const FavoriteChannel &favorite)
{
    // The whole favourite is copied, so an index chosen in the version sheet still fits its
    // variants if the favourites are read again meanwhile; _versions keeps their order.
    _versionsOf = favorite;
    _versions.clear();
    for (const StreamVariant &variant : favorite.variants)
        _versions.append(VersionDescription::of(variant.streamUrl).toVariantMap());
    Q_EMIT versionsChanged();
    Q_EMIT versionPickerRequested();
}

void MyChannelsScreen::playVersion(int version)
{
    if (version >= 0 && version < _versionsOf.variants.size())
        Q_EMIT playRequested(_versionsOf.name, _versionsOf.logoUrl, _versionsOf.variants.at(version).streamUrl);
}

void MyChannelsScreen::requestMove(int row)
{
    const FavoriteChannel *favorite = favoriteAt(row);
    if (!favorite)
        return;
    // Kept by name, as row numbers may change while the sheet is open.
    _moveFavorite = favorite->name;
    const QString current = favorite->userGroup.value_or(QString());
    // A favourite under a group that is not listed is shown as ungrouped, and marked so here.
    const bool ungrouped = current.isEmpty() || !_groups.contains(current);
    // Ungrouped takes entry 0, which puts group i at entry i + 1; moveTo() relies on this.
    _moveChoices = {QVariantMap{{u"label"_s, u"Ungrouped"_s}, {u"current"_s, ungrouped}}};
    for (const QString &group : std::as_const(_groups))
        _moveChoices.append(QVariantMap{{u"label"_s, group}, {u"current"_s, !ungrouped && group == current}});
    Q_EMIT moveChoicesChanged();
    Q_EMIT moveSheetRequested();
}

void MyChannelsScreen::moveTo(int choice)
{
    // Ungrouped adds one entry, so _groups.size() itself is valid: with 2 groups the choices are 0
    // to 2, and 2 means _groups.at(1).
    if (_moveFavorite.isEmpty() || choice < 0 || choice > _groups.size())
        return;
    const std::optional<QString> group = choice == 0 ? std::nullopt : std::optional(_groups.at(choice - 1));
    const QString name = _moveFavorite;
    // Both texts go into one arg() call, so a "%2" in a channel's name is not taken for a place
    // marker.
    if (change([&] { _services->favorites().updateChannelGroup(name, group); }))
        _notice.show(u"%1 moved to %2"_s.arg(name, group.value_or(u"Ungrouped"_s)));
}

void MyChannelsScreen::remove(int row)
{
    if (const FavoriteChannel *favorite = favoriteAt(row))
        _removeFavorite(*favorite);
}

void MyChannelsScreen::_removeFavorite(const FavoriteChannel &favorite)
{
    const FavoriteChannel removed = favorite; // the list is read again below
    if (!change([&] { _services->favorites().removeFavoriteByName(removed.name); }))
        return;
    // Stored only once the removal is written. One favourite is kept, so a later removal replaces
    // it and Undo restores the latest.
    _removed = removed;
    _notice.showWithAction(u"%1 removed from favorites"_s.arg(removed.name), u"Undo"_s, TimedNotice::untilDismissed);
}

void MyChannelsScreen::_undoRemoval()
{
    if (!_removed)
        return;
    const FavoriteChannel favorite = *std::exchange(_removed, std::nullopt);
    change([&] { _services->favorites().addFavorite(favorite); });
}

void MyChannelsScreen::createGroup(const QString &text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    if (change([&] { _services->groups().addGroup(name); }))
        _notice.show(u"Group \"%1\" created"_s.arg(name));
}

void MyChannelsScreen::requestDeleteGroup(int row)
{
    const MyChannelsRowsModel::Row *found = _rows.rowAt(row);
    // The flag decides, not the title, since a user's group may be called "Ungrouped" too.
    if (!found || !found->isHeader || found->ungrouped)
        return;
    const QString group = found->title;
    Q_EMIT deleteGroupRequested(
        group, u"Are you sure you want to delete \"%1\"? Channels in this group will be moved to Ungrouped."_s.arg(group));
}

void MyChannelsScreen::deleteGroup(const QString &group)
{
    if (change([&] { _services->groups().removeGroup(group); }))
        _notice.show(u"Group \"%1\" deleted"_s.arg(group));
}

QUrl MyChannelsScreen::fileFolder()
{
    // Made when missing (a fresh account may not have it yet): the dialog starts there either way.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return QUrl::fromLocalFile(documents);
}

QUrl MyChannelsScreen::exportSuggestion()
{
    return QUrl::fromLocalFile(QDir(fileFolder().toLocalFile()).filePath(u"My Channels.m3u"_s));
}

void MyChannelsScreen::exportPlaylist(const QUrl &file)
{
    QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (QFileInfo(path).suffix().isEmpty())
        path += u".m3u"_s;
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed export
    // leaves an existing file as it was. The chain stops at the first step that fails.
    if (!out.open(QIODevice::WriteOnly) || out.write(FavoritesPlaylistFile::toM3u(_favorites)) < 0 || !out.commit()) {
        _notice.show(u"Could not export to %1: %2"_s.arg(QFileInfo(path).fileName(), out.errorString()));
        return;
    }
    _notice.show(u"Exported %1 to %2"_s.arg(countedNoun(_favorites.size(), u"channel"_s), QFileInfo(path).fileName()));
}

void MyChannelsScreen::importPlaylist(const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    startDetached(this, _importPlaylist(path), [this](const QString &message) {
        _notice.show(message);
        Q_EMIT importFinished();
    });
}

// The path is taken by value because the coroutine goes on after importPlaylist() has returned,
// when its argument may be gone.
QCoro::Task<void> MyChannelsScreen::_importPlaylist(QString path)
{
    QPointer<MyChannelsScreen> self(this);
    const QString fileName = QFileInfo(path).fileName();
    const QDateTime now = QDateTime::currentDateTime();
    // Parsed off the user-interface thread: a whole provider's playlist may be picked. The future
    // is made before it is awaited: GCC 12 destroys a temporary lambda inside co_await twice.
    using ReadResult = std::variant<QList<FavoriteChannel>, QString>;
    // The worker uses only captured copies, not the screen, and a PlaylistError travels back as
    // the text alternative of the variant.
    QFuture<ReadResult> reading = QtConcurrent::run([path, fileName, now]() -> ReadResult {
        try {
            return FavoritesPlaylistFile::fromPlaylist(VelmoService::loadPlaylistFile(path), now);
        } catch (const PlaylistError &error) {
            return u"Could not import %1: %2"_s.arg(fileName, error.message());
        }
    });
    const ReadResult read = co_await reading;
    // The screen may be destroyed during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    if (const QString *failure = std::get_if<QString>(&read)) {
        _notice.show(*failure);
        Q_EMIT importFinished();
        co_return;
    }
    const QList<FavoriteChannel> &channels = std::get<QList<FavoriteChannel>>(read);
    qsizetype added = 0;
    const bool written = change([&] {
        // The groups first: the favourites then land in groups that exist.
        QStringList groups = _services->groups().loadGroups();
        // Read from the store rather than taken from _favorites, as the saves below write whole
        // lists back.
        QList<FavoriteChannel> favorites = _services->favorites().loadFavorites();
        QSet<QString> names;
        for (const FavoriteChannel &favorite : std::as_const(favorites))
            names.insert(favorite.name);
        const qsizetype before = favorites.size();
        for (const FavoriteChannel &channel : channels) {
            if (names.contains(channel.name))
                continue;
            // Names just added count as well, so a name that occurs twice in the file is added
            // once.
            names.insert(channel.name);
            favorites.append(channel);
            if (channel.userGroup && !groups.contains(*channel.userGroup))
                groups.append(*channel.userGroup);
        }
        added = favorites.size() - before;
        // Nothing is written then, but change() still returns true and the message below is shown.
        if (added == 0)
            return;
        std::sort(groups.begin(), groups.end());
        _services->groups().saveGroups(groups);
        _services->favorites().saveFavorites(favorites);
    });
    if (written) {
        // A file of 5 channels with 2 known names gives added 3 and skipped 2: "Imported 3
        // channels (2 already in favorites)".
        const qsizetype skipped = channels.size() - added;
        _notice.show(channels.isEmpty() ? u"No channels found in %1"_s.arg(fileName)
                     : skipped == 0     ? u"Imported %1"_s.arg(countedNoun(added, u"channel"_s))
                                        : u"Imported %1 (%2 already in favorites)"_s.arg(
                                              countedNoun(added, u"channel"_s)).arg(skipped));
    }
    Q_EMIT importFinished();
}
