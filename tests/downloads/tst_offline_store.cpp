// The offline library's records over the real preference file: their stored text, their decoding
// from what an older or damaged file may hold, and the store's list operations, which never lose a
// stored text they cannot read. Local times are those of a fixed zone (UTC+1, summer UTC+2).

#include "offline_content_item.h"
#include "preference_store.h"
#include "velmo_offline_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tests read, write and remove this preference directly, so it must be the same key the store
// uses.
const QString itemsKey = u"velmo_offline_items"_s;

// A text without a zone designator is read as local time, so the moment it stands for depends on
// the zone main() sets.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// name|logoUrl|filePath|sourceUrl|downloadedAt (local time, milliseconds)
QString describe(const OfflineContentItem &item)
{
    // Two QDateTime values compare equal when they are the same moment, whatever their time spec.
    // The spec is therefore checked here, so that a decoded time left in UTC fails the comparison.
    const QString at = item.downloadedAt.timeSpec() == Qt::LocalTime
        ? item.downloadedAt.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s)
        : u"not local time"_s;
    return QStringList{item.name, item.logoUrl, item.filePath, item.sourceUrl, at}.join(u'|');
}

// Path and name are the only things that vary, so two records made with the same arguments are
// identical.
OfflineContentItem record(const QString &filePath, const QString &name = u"Film"_s)
{
    return {name, QString(), filePath, u"http://h/"_s + name, local(u"2024-05-01T12:00:00.000"_s)};
}

// Keeps order and duplicates, so comparing the result checks both.
QStringList paths(const QList<OfflineContentItem> &items)
{
    QStringList out;
    for (const OfflineContentItem &item : items)
        out << item.filePath;
    return out;
}

} // namespace

// Lets an item be a column of a test table. It has to stand outside the unnamed namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(OfflineContentItem)

class TestOfflineStore : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // Members are built in the order declared: the folder, the preferences inside it, then the
    // store over them. Destruction runs the other way, so the folder is removed last. Keep this
    // order.
    PreferenceStore _preferences{_dataDir.filePath(u"preferences.json"_s)};
    VelmoOfflineStore _store{_preferences};

    // The placeholder tells a missing key apart from a list that is stored but empty.
    QStringList stored() const { return _preferences.getStringList(itemsKey).value_or(QStringList{u"<none>"_s}); }

private Q_SLOTS:
    // Runs before each test and each table row. The store object lives on through all of them, so
    // removing the key is what gives each one an empty library.
    void init() { _preferences.remove(itemsKey); }

    void storedText_data()
    {
        QTest::addColumn<OfflineContentItem>("item");
        QTest::addColumn<QString>("text");
        // The comparison is by text, so the order of the keys counts: name first and downloadedAt
        // last, not the alphabetical order a QJsonObject would write. Quotes are escaped, while
        // the dash, the ë and the & stay as they are.
        QTest::newRow("every field, escaped")
            << OfflineContentItem{u"News \"24\" – Zoë"_s, u"http://h/l.png"_s, u"/data/Documents/news.mp4"_s,
                                  u"http://h/news.mp4?a=1&b=2"_s, local(u"2024-03-01T20:15:30.123"_s)}
            << u"{\"name\":\"News \\\"24\\\" – Zoë\",\"logoUrl\":\"http://h/l.png\",\"filePath\":\"/data/Documents/news.mp4\",\"sourceUrl\":\"http://h/news.mp4?a=1&b=2\",\"downloadedAt\":\"2024-03-01T20:15:30.123\"}"_s;
        QTest::newRow("no logo, whole seconds keep their milliseconds")
            << OfflineContentItem{u"Film"_s, QString(), u"/d/f.mkv"_s, u"http://h/f.mkv"_s, local(u"2024-03-01T08:05:00"_s)}
            << u"{\"name\":\"Film\",\"logoUrl\":\"\",\"filePath\":\"/d/f.mkv\",\"sourceUrl\":\"http://h/f.mkv\",\"downloadedAt\":\"2024-03-01T08:05:00.000\"}"_s;
        // In July the zone is two hours ahead, so 10:00 UTC is written as 12:00, with no zone
        // designator.
        QTest::newRow("a time in UTC is written as local time")
            << OfflineContentItem{u"Film"_s, QString(), u"/d/f.mkv"_s, u"http://h/f.mkv"_s,
                                  QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC)}
            << u"{\"name\":\"Film\",\"logoUrl\":\"\",\"filePath\":\"/d/f.mkv\",\"sourceUrl\":\"http://h/f.mkv\",\"downloadedAt\":\"2024-07-01T12:00:00.000\"}"_s;
    }

    void storedText()
    {
        QFETCH(OfflineContentItem, item);
        QFETCH(QString, text);
        QCOMPARE(item.toJsonText(), text);
        const std::optional<OfflineContentItem> back = OfflineContentItem::fromJsonText(text);
        QVERIFY(back);
        // Writing the decoded item again must give the same text, so nothing is lost or altered on
        // the way through.
        QCOMPARE(back->toJsonText(), text);
        QCOMPARE(back->downloadedAt, item.downloadedAt); // the same moment
    }

    void decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item"); // describe(); empty: not an item
        QTest::newRow("keys in any order")
            << u"{\"downloadedAt\":\"2024-03-01T20:15:30.123\",\"filePath\":\"/d/a.ts\",\"sourceUrl\":\"http://h/a.ts\",\"logoUrl\":\"http://h/a.png\",\"name\":\"A\"}"_s
            << u"A|http://h/a.png|/d/a.ts|http://h/a.ts|2024-03-01T20:15:30.123"_s;
        // Missing texts become empty and a missing date becomes midnight local time on 1 January
        // 1970. That is not the epoch itself, which would read 01:00 in this zone.
        QTest::newRow("missing fields") << u"{\"filePath\":\"/d/a.ts\"}"_s << u"||/d/a.ts||1970-01-01T00:00:00.000"_s;
        // A bad date costs only the date; the item itself is kept.
        QTest::newRow("unparsable date")
            << u"{\"name\":\"A\",\"filePath\":\"/d/a.ts\",\"downloadedAt\":\"yesterday\"}"_s
            << u"A||/d/a.ts||1970-01-01T00:00:00.000"_s;
        QTest::newRow("date without milliseconds")
            << u"{\"filePath\":\"/d/a.ts\",\"downloadedAt\":\"2024-03-01T20:15:30\"}"_s
            << u"||/d/a.ts||2024-03-01T20:15:30.000"_s;
        // March 1 is still winter time, one hour ahead, so 10:00Z reads as 11:00.
        QTest::newRow("a zone designator: the same moment in local time")
            << u"{\"filePath\":\"/d/a.ts\",\"downloadedAt\":\"2024-03-01T10:00:00.000Z\"}"_s
            << u"||/d/a.ts||2024-03-01T11:00:00.000"_s;
        // A number is not turned into a text, nor taken as a timestamp: the name comes out empty
        // and the date as if it were missing.
        QTest::newRow("fields of another kind read as missing")
            << u"{\"name\":7,\"logoUrl\":null,\"filePath\":\"/d/a.ts\",\"downloadedAt\":1700000000}"_s
            << u"||/d/a.ts||1970-01-01T00:00:00.000"_s;
        // Valid JSON, but not an object, so it is refused just like the broken texts below.
        QTest::newRow("an array") << u"[\"/d/a.ts\"]"_s << QString();
        QTest::newRow("cut short") << u"{\"name\":\"A\",\"filePath\":\"/d/a"_s << QString();
        QTest::newRow("empty text") << QString() << QString();
    }

    void decoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        const std::optional<OfflineContentItem> decoded = OfflineContentItem::fromJsonText(text);
        // An item that was decoded can never look like a refused one: describe() puts four bars in
        // even when the fields are empty.
        QCOMPARE(decoded ? describe(*decoded) : QString(), item);
    }

    void noKeyIsAnEmptyLibrary()
    {
        QVERIFY(_store.loadItems().isEmpty());
        QCOMPARE(_store.unreadableCount(), 0);
    }

    // One text per item, in the order added; a fresh store over the same file reads them back.
    void itemsAreStoredInTheOrderAdded()
    {
        // B is added before A, so a list sorted by name or path would fail.
        _store.addItem(record(u"/d/b.mp4"_s, u"B"_s));
        _store.addItem(record(u"/d/a.mp4"_s, u"A"_s));
        QCOMPARE(stored(), (QStringList{record(u"/d/b.mp4"_s, u"B"_s).toJsonText(), record(u"/d/a.mp4"_s, u"A"_s).toJsonText()}));

        // The first preference store is still open here, so this passes only if addItem has
        // already written to the file.
        PreferenceStore reopened(_preferences.filePath());
        QCOMPARE(paths(VelmoOfflineStore(reopened).loadItems()), (QStringList{u"/d/b.mp4"_s, u"/d/a.mp4"_s}));
    }

    void removeItemRemovesEveryRecordOfThePath()
    {
        // The path to remove stands first and third, so one call has to take out both and keep the
        // order of the others.
        _store.saveItems({record(u"/d/a.mp4"_s), record(u"/d/b.mp4"_s), record(u"/d/a.mp4"_s), record(u"/d/c.mp4"_s)});
        _store.removeItem(u"/d/a.mp4"_s);
        QCOMPARE(paths(_store.loadItems()), (QStringList{u"/d/b.mp4"_s, u"/d/c.mp4"_s}));
        // Removing a path that no record has changes nothing.
        _store.removeItem(u"/d/none.mp4"_s);
        QCOMPARE(paths(_store.loadItems()), (QStringList{u"/d/b.mp4"_s, u"/d/c.mp4"_s}));
    }

    // A text this version cannot read (another version's, or damaged) is skipped, counted, and
    // kept as it was by every write.
    void unreadableTextsAreSkippedAndKept()
    {
        const QStringList unreadable{u"{\"name\":\"cut"_s, u"[1,2]"_s};
        // One text is broken JSON and the other a valid array. They stand on either side of the
        // readable record, so their places are tested too.
        _preferences.setStringList(itemsKey, {unreadable.at(0), record(u"/d/a.mp4"_s).toJsonText(), unreadable.at(1)});
        QCOMPARE(paths(_store.loadItems()), QStringList{u"/d/a.mp4"_s});
        QCOMPARE(_store.unreadableCount(), 2);

        _store.addItem(record(u"/d/b.mp4"_s));
        QCOMPARE(paths(_store.loadItems()), (QStringList{u"/d/a.mp4"_s, u"/d/b.mp4"_s}));
        _store.removeItem(u"/d/a.mp4"_s);
        _store.removeItem(u"/d/b.mp4"_s);
        QVERIFY(_store.loadItems().isEmpty());
        // With both readable records gone the library loads as empty, but the two texts remain,
        // unchanged and in their old order.
        QCOMPARE(stored(), unreadable);
    }
};

// Written out instead of using a QTEST macro because the zone has to be set before the application
// and the test object exist. In a TZ text the sign is reversed: CET-1 is one hour ahead of UTC.
int main(int argc, char *argv[])
{
    // A zone with a known offset and summer time, whatever the machine's.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    QCoreApplication application(argc, argv);
    TestOfflineStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_offline_store.moc"
