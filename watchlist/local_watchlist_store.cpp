/*
 * Keeps three preference entries: the items, the ids whose removal the portal has yet to confirm,
 * and the time of the last sync. Changes to the list run from read() through an edit to write(),
 * and carry the unreadable elements along so that a rewrite does not lose them. The removal ids
 * tie the operations together: removeItem queues an id, addItem or confirmRemoval takes it off,
 * and mergeWithServerItems passes over the ids still queued.
 */
#include "local_watchlist_store.h"

#include "local_time_text.h"
#include "preference_store.h"
#include "stored_record_list.h"

using namespace Qt::StringLiterals;

LocalWatchlistStore::LocalWatchlistStore(PreferenceStore &preferences, Clock clock)
    : _preferences(preferences)
    , _clock(std::move(clock))
{
}

QDateTime LocalWatchlistStore::now() const
{
    // An empty clock means the system's local time.
    return _clock ? _clock() : QDateTime::currentDateTime();
}

LocalWatchlistStore::Stored LocalWatchlistStore::read()
{
    StoredRecordList::Contents<LocalWatchlistItem> contents = StoredRecordList::read<LocalWatchlistItem>(
        _preferences, QString::fromLatin1(itemsKey), now(), [](const QJsonValue &element) {
            // An empty result marks the element as unreadable, be it no object at all or an object
            // that fromJson rejects.
            return element.isObject() ? LocalWatchlistItem::fromJson(element.toObject()) : std::nullopt;
        });
    // The flag is sticky: a later read without problems does not clear it before the user has been
    // told.
    _problemFound = _problemFound || contents.problem;
    return {std::move(contents.records), std::move(contents.unreadable)};
}

// Replaces the stored list as a whole, so the argument must come from a fresh read(), with its
// unreadable part intact.
void LocalWatchlistStore::write(const Stored &stored)
{
    QStringList texts;
    texts.reserve(stored.items.size());
    for (const LocalWatchlistItem &item : stored.items)
        texts << item.toJsonText();
    StoredRecordList::write(_preferences, QString::fromLatin1(itemsKey), texts, stored.unreadable);
}

QList<LocalWatchlistItem> LocalWatchlistStore::loadItems()
{
    return read().items;
}

bool LocalWatchlistStore::addItem(const QJsonObject &record)
{
    const std::optional<LocalWatchlistItem> item = LocalWatchlistItem::fromApiTitle(record, now());
    if (!item)
        return false;
    // Done before the search for a duplicate: after a removal that stopped between its two writes,
    // the title is still listed and also queued. Adding it again must end the queued removal even
    // though nothing is appended.
    QList<qint64> pending = pendingRemovals();
    if (pending.removeAll(item->titleId) > 0)
        savePendingRemovals(pending);
    Stored stored = read();
    for (const LocalWatchlistItem &existing : std::as_const(stored.items)) {
        if (existing.titleId == item->titleId)
            return true;
    }
    stored.items.append(*item);
    write(stored);
    return true;
}

void LocalWatchlistStore::removeItem(qint64 titleId)
{
    Stored stored = read();
    const qsizetype removed =
        stored.items.removeIf([titleId](const LocalWatchlistItem &item) { return item.titleId == titleId; });
    // The pending removal first: stopped between the two writes, the title is still listed, and
    // the next removal or sync takes it off the portal.
    QList<qint64> pending = pendingRemovals();
    // An id that was not listed is not queued, and a queued one is not added twice. Removing 7
    // from items 7 and 9 first saves 7 as pending, then writes the list with 9 alone.
    if (removed > 0 && !pending.contains(titleId)) {
        pending.append(titleId);
        savePendingRemovals(pending);
    }
    write(stored);
}

QSet<qint64> LocalWatchlistStore::getItemIds()
{
    QSet<qint64> ids;
    for (const LocalWatchlistItem &item : read().items)
        ids.insert(item.titleId);
    return ids;
}

QList<LocalWatchlistItem> LocalWatchlistStore::getUnsyncedItems()
{
    QList<LocalWatchlistItem> unsynced = read().items;
    unsynced.removeIf([](const LocalWatchlistItem &item) { return item.syncedToServer; });
    return unsynced;
}

void LocalWatchlistStore::markItemsSynced(const QList<qint64> &titleIds)
{
    Stored stored = read();
    for (LocalWatchlistItem &item : stored.items) {
        // The list was read again just now, so an id whose item has been removed in the meantime
        // matches nothing and is ignored.
        if (titleIds.contains(item.titleId))
            item.syncedToServer = true;
    }
    write(stored);
}

qsizetype LocalWatchlistStore::mergeWithServerItems(const QJsonArray &records)
{
    Stored stored = read();
    // Ids that must not be appended: those stored, those awaiting removal and, as the loop runs,
    // those just added. With 1 and 2 stored and 3 pending, records for 2, 3, 4 and 4 again append
    // a single item, 4.
    QSet<qint64> known;
    for (const LocalWatchlistItem &item : std::as_const(stored.items))
        known.insert(item.titleId);
    for (const qint64 id : pendingRemovals())
        known.insert(id);
    const QDateTime mergedAt = now();
    qsizetype unreadable = 0;
    for (const QJsonValue &record : records) {
        std::optional<LocalWatchlistItem> item =
            record.isObject() ? LocalWatchlistItem::fromApiTitle(record.toObject(), mergedAt) : std::nullopt;
        if (!item) {
            ++unreadable;
            continue;
        }
        if (known.contains(item->titleId))
            continue;
        known.insert(item->titleId);
        // The record came from the portal, so it holds the title already; left false,
        // getUnsyncedItems would return the item.
        item->syncedToServer = true;
        stored.items.append(*item);
    }
    write(stored);
    return unreadable;
}

QList<qint64> LocalWatchlistStore::pendingRemovals() const
{
    QList<qint64> ids;
    // A missing entry counts as an empty list, and a text that is no integer is skipped.
    for (const QString &text : _preferences.getStringList(QString::fromLatin1(pendingRemovalsKey)).value_or(QStringList())) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

void LocalWatchlistStore::savePendingRemovals(const QList<qint64> &ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    _preferences.setStringList(QString::fromLatin1(pendingRemovalsKey), texts);
}

void LocalWatchlistStore::confirmRemoval(qint64 titleId)
{
    QList<qint64> pending = pendingRemovals();
    if (pending.removeAll(titleId) > 0)
        savePendingRemovals(pending);
}

void LocalWatchlistStore::updateLastSyncTime()
{
    _preferences.setString(QString::fromLatin1(lastSyncKey), LocalTimeText::format(now()));
}

std::optional<QDateTime> LocalWatchlistStore::lastSyncTime() const
{
    const std::optional<QString> text = _preferences.getString(QString::fromLatin1(lastSyncKey));
    const QDateTime time = text ? LocalTimeText::parse(*text) : QDateTime();
    // A missing entry and a text that does not parse to a valid time both give nothing.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<QString> LocalWatchlistStore::takeReadProblem()
{
    // One message for the life of this store object: _problemTold is not reset, so problems found
    // later stay silent.
    if (!_problemFound || _problemTold)
        return std::nullopt;
    _problemTold = true;
    return u"Some watchlist titles could not be read; they are kept aside"_s;
}
