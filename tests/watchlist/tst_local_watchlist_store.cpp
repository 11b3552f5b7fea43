// This device's watchlist as stored: the JSON form, titles made from the portal's records, adding
// each title once, the merge of the portal's watchlist (local titles stay as they are, records that
// cannot be read are skipped, titles waiting for their removal on the portal do not come back),
// and stored entries that cannot be read, which are kept and never written over.

#include "platform/preference_store.h"
#include "watchlist/local_watchlist_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The store is given a clock that returns this moment, so the times it stamps can be compared
// exactly, down to the 120 milliseconds.
const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5, 120));

// The id is a JSON value so that a case can pass a number, digits in a text, or a text that is no
// number at all.
QJsonObject record(const QJsonValue &id, const QString &title = u"Film"_s)
{
    return {{u"id"_s, id}, {u"title"_s, title}, {u"type"_s, u"movie"_s}};
}

// "id" for a synced item, "id?" for one the portal does not hold yet.
QStringList described(const QList<LocalWatchlistItem> &items)
{
    // The list keeps the store's order, so a comparison checks the order of the titles as well as
    // their flags.
    QStringList out;
    for (const LocalWatchlistItem &item : items)
        out << QString::number(item.titleId) + (item.syncedToServer ? QString() : u"?"_s);
    return out;
}

} // namespace

class TestLocalWatchlistStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Declared between the directory and the store, so that on destruction the store goes first,
    // then the preferences it was built over, then the directory with their file.
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<LocalWatchlistStore> _store;

    // Reads the raw text past the store, to check what was written and not what the store makes of
    // it. A key that was never set reads as an empty text.
    [[nodiscard]] QString stored() const
    {
        return _preferences->getString(QString::fromLatin1(LocalWatchlistStore::itemsKey)).value_or(QString());
    }
    // Writes under the store's own key after the store has been built, so these tests need the
    // store to see text that was put there later.
    void store(const QString &text) { _preferences->setString(QString::fromLatin1(LocalWatchlistStore::itemsKey), text); }

private Q_SLOTS:
    // Qt Test runs this before each test function, so no list, removal or sync time carries over
    // from one to the next.
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferenceStore>(_dir->filePath(u"preferences.json"_s));
        _store = std::make_unique<LocalWatchlistStore>(*_preferences, [] { return now; });
    }

    void itemsFromRecordsAndTheirStoredForm()
    {
        // The portal may send either form: the id comes as text and is stored as a number, while
        // year and tmdb_id come as numbers and are stored as text. The quotes in the title check
        // the escaping.
        QVERIFY(_store->addItem({{u"id"_s, u"42"_s}, {u"title"_s, u"Heat \"95\""_s}, {u"type"_s, u"movie"_s},
                                 {u"year"_s, 1995}, {u"poster"_s, u"posters/heat.jpg"_s}, {u"tmdb_id"_s, 949}}));
        // A null title becomes "Unknown" and a null type an empty text, while the absent year,
        // poster and tmdb_id are written as null.
        QVERIFY(_store->addItem({{u"id"_s, 7}, {u"title"_s, QJsonValue()}, {u"type"_s, QJsonValue()}}));
        // Compared as text and not as parsed JSON, which also fixes the order of the keys, the
        // explicit nulls and the three digits of milliseconds.
        QCOMPARE(stored(),
                 u"[{\"titleId\":42,\"title\":\"Heat \\\"95\\\"\",\"type\":\"movie\",\"year\":\"1995\",\"poster\":\"posters/heat.jpg\",\"tmdbId\":\"949\",\"addedAt\":\"2026-12-16T09:30:05.120\",\"syncedToServer\":false},"_s
                     u"{\"titleId\":7,\"title\":\"Unknown\",\"type\":\"\",\"year\":null,\"poster\":null,\"tmdbId\":null,\"addedAt\":\"2026-12-16T09:30:05.120\",\"syncedToServer\":false}]"_s);
        const QList<LocalWatchlistItem> items = _store->loadItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).title, u"Heat \"95\""_s);
        QCOMPARE(items.at(0).year, std::optional<QString>(u"1995"_s));
        QCOMPARE(items.at(0).addedAt, now);
        QCOMPARE(items.at(1).type, QString());
        QCOMPARE(items.at(1).tmdbId, std::nullopt);

        // The same id again, under another title: nothing changes. An id that is no number: refused.
        const QString before = stored();
        // True here means that the title is in the list, not that this call put it there; false is
        // for a record without a usable id.
        QVERIFY(_store->addItem(record(42, u"Other"_s)));
        QVERIFY(!_store->addItem(record(u"abc"_s)));
        QVERIFY(!_store->addItem({{u"title"_s, u"No id"_s}}));
        QCOMPARE(stored(), before);
    }

    void olderEntriesReadAsUnsynced()
    {
        // This entry has no syncedToServer key and six digits of seconds: it counts as not yet
        // pushed, and .678901 is cut to 678 milliseconds.
        store(u"[{\"titleId\":3,\"title\":\"T\",\"type\":\"series\",\"year\":null,\"poster\":null,\"tmdbId\":null,\"addedAt\":\"2025-01-02T03:04:05.678901\"}]"_s);
        QCOMPARE(described(_store->getUnsyncedItems()), QStringList{u"3?"_s});
        QCOMPARE(_store->loadItems().constFirst().addedAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678)));
    }

    void mergeKeepsLocalTitlesAndSkipsWhatItCannotRead()
    {
        store(u"[%1,%2]"_s.arg(LocalWatchlistItem{7, u"Seven"_s, u"movie"_s, {}, {}, {}, now, false}.toJsonText(),
                               LocalWatchlistItem{9, u"Nine"_s, u"movie"_s, {}, {}, {}, now, true}.toJsonText()));
        // Of these five, 5 and the text "11" are new, 7 is already in the list, and the other two
        // give no id.
        const QJsonArray portal{record(5), record(u"n/a"_s), u"not an object"_s, record(7, u"Renamed"_s), record(u"11"_s)};
        QCOMPARE(_store->mergeWithServerItems(portal), 2);
        // New titles go behind the local ones in the portal's order and count as synced, but 7
        // stays unsynced although the portal holds it. The outer parentheses keep the macro from
        // splitting the list at its commas.
        QCOMPARE(described(_store->loadItems()), (QStringList{u"7?"_s, u"9"_s, u"5"_s, u"11"_s}));
        QCOMPARE(_store->loadItems().constFirst().title, u"Seven"_s);

        // 12 is not in the list; marking it adds no entry.
        _store->markItemsSynced({7, 12});
        QCOMPARE(described(_store->loadItems()), (QStringList{u"7"_s, u"9"_s, u"5"_s, u"11"_s}));
    }

    // Removed here, not yet on the portal: the next pull does not bring it back, and adding it
    // again ends the wait for its removal.
    void aRemovalDoesNotComeBack()
    {
        _store->addItem(record(5));
        _store->addItem(record(6));
        _store->markItemsSynced({5, 6});
        _store->removeItem(5);
        _store->removeItem(99); // never there: nothing to send to the portal
        QCOMPARE(_store->pendingRemovals(), QList<qint64>{5});
        // The portal still lists 5 here, as it would before it has been told of the removal.
        _store->mergeWithServerItems({record(5), record(6)});
        QCOMPARE(described(_store->loadItems()), QStringList{u"6"_s});

        // Once confirmed, 5 is no longer held back: the same record now counts as a new title and
        // goes behind 6.
        _store->confirmRemoval(5);
        QVERIFY(_store->pendingRemovals().isEmpty());
        _store->mergeWithServerItems({record(5)});
        QCOMPARE(described(_store->loadItems()), (QStringList{u"6"_s, u"5"_s}));

        _store->removeItem(6);
        _store->addItem(record(6));
        QVERIFY(_store->pendingRemovals().isEmpty());
    }

    void anUnreadableEntryIsKeptAndToldOnce()
    {
        const QString good = LocalWatchlistItem{1, u"One"_s, u"movie"_s, {}, {}, {}, now, true}.toJsonText();
        // One good entry, an object whose id is no number, and a bare number: the list parses, but
        // two of its entries do not.
        store(u"[%1,{\"titleId\":\"x\"},7]"_s.arg(good));
        QCOMPARE(described(_store->loadItems()), QStringList{u"1"_s});
        QCOMPARE(_store->takeReadProblem(), std::optional<QString>(u"Some watchlist titles could not be read; they are kept aside"_s));
        QCOMPARE(_store->takeReadProblem(), std::nullopt);
        // Adding writes the whole list anew, which is where the unreadable entries could be lost.
        // They come out behind the readable ones, at 2 and 3.
        _store->addItem(record(2));
        const QJsonArray array = QJsonDocument::fromJson(stored().toUtf8()).array();
        QCOMPARE(array.size(), 4);
        QCOMPARE(array.at(2), QJsonValue(QJsonObject{{u"titleId"_s, u"x"_s}}));
        QCOMPARE(array.at(3), QJsonValue(7));
        QCOMPARE(described(_store->loadItems()), (QStringList{u"1"_s, u"2?"_s}));
    }

    void aValueThatIsNoListIsSetAside()
    {
        // Cut off in the middle, so the value as a whole is no JSON and there are no single
        // entries to keep.
        store(u"[{\"titleId\":1,"_s);
        QVERIFY(_store->loadItems().isEmpty());
        // The key of the copy ends in the clock's milliseconds since the epoch, which the fixed
        // clock makes predictable.
        const QString aside = u"local_watchlist_items.damaged-%1"_s.arg(now.toMSecsSinceEpoch());
        QCOMPARE(_preferences->getString(aside), std::optional<QString>(u"[{\"titleId\":1,"_s));
        // The list starts afresh under its usual key, and writing it leaves the copy as it was.
        _store->addItem(record(3));
        QCOMPARE(described(_store->loadItems()), QStringList{u"3?"_s});
        QCOMPARE(_preferences->getString(aside), std::optional<QString>(u"[{\"titleId\":1,"_s));
        QVERIFY(_store->takeReadProblem().has_value());
    }

    void lastSyncTime()
    {
        QCOMPARE(_store->lastSyncTime(), std::nullopt);
        _store->updateLastSyncTime();
        QCOMPARE(_preferences->getString(QString::fromLatin1(LocalWatchlistStore::lastSyncKey)),
                 std::optional<QString>(u"2026-12-16T09:30:05.120"_s));
        QCOMPARE(_store->lastSyncTime(), std::optional<QDateTime>(now));
    }
};

QTEST_GUILESS_MAIN(TestLocalWatchlistStore)
#include "tst_local_watchlist_store.moc"
