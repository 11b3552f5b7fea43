// The favourite channels' and the local watchlist's decode of a stored text holding the input, then
// a change of each: every record read before is read again after it, and the new one with them.

#include "favorite_channels_store.h"
#include "local_watchlist_store.h"
#include "preference_store.h"
#include "quiet_messages.h"
#include "scratch_folder.h"

#include <QDateTime>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Both checks write the input under a store's own key, let that store decode it, add one record
// the decoded list lacks and read the list again. The process aborts unless the list has grown by
// exactly one, which is what a fuzzer reports as a crash. The entry function passes both the same
// PreferenceStore, the same text and one fixed time.
void checkFavorites(PreferenceStore &store, const QString &text, const QDateTime &now)
{
    store.setString(QString::fromLatin1(FavoriteChannelsStore::key), text);
    FavoriteChannelsStore favorites(store, [now] { return now; });
    const QList<FavoriteChannel> before = favorites.loadFavorites();
    // The count is part of the name, so three decoded records give "\x01 fuzz 3". An input may
    // still hold that name itself, and then the check ends, as adding a name already there need
    // not lengthen the list.
    const QString name = QStringLiteral("\x01 fuzz %1").arg(before.size());
    if (std::any_of(before.begin(), before.end(), [&](const FavoriteChannel &f) { return f.name == name; }))
        return;
    favorites.addFavorite({name, {}, {}, {}, now, {}});
    if (favorites.loadFavorites().size() != before.size() + 1)
        std::abort();
}

// Stricter than the check of the favourites: the added item must also come back as the last one.
void checkWatchlist(PreferenceStore &store, const QString &text, const QDateTime &now)
{
    store.setString(QString::fromLatin1(LocalWatchlistStore::itemsKey), text);
    LocalWatchlistStore watchlist(store, [now] { return now; });
    const QList<LocalWatchlistItem> before = watchlist.loadItems();
    // Well below 2^53, so the trip through a JSON double keeps every digit. Being constexpr, it is
    // used in the lambda without a capture.
    constexpr qint64 id = 987654321987;
    if (std::any_of(before.begin(), before.end(), [](const LocalWatchlistItem &item) { return item.titleId == id; }))
        return;
    watchlist.addItem(QJsonObject{{QStringLiteral("id"), double(id)}});
    const QList<LocalWatchlistItem> after = watchlist.loadItems();
    // The size is compared first: once it equals before.size() + 1 the list has an element, so
    // constLast() has something to return.
    if (after.size() != before.size() + 1 || after.constLast().titleId != id)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The comma expression makes the call part of a static's initialiser, so the handler is
    // installed once per process and not once per input.
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    static PreferenceStore store(scratchFolder().filePath(QStringLiteral("preferences.json")));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    checkFavorites(store, text, now);
    checkWatchlist(store, text, now);
    return 0;
}
