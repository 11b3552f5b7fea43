// The watch history over the real preference file, with a hand-set clock.

#include "preference_store.h"
#include "store_error.h"
#include "velmo_watch_history_service.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// Drives the watch history service through loading, updating, removing and listing, and checks
// both the list in memory and the JSON text kept under one preference key. The services made here
// read the time from the fixture's clock, which a test moves by hand, so timestamps and their
// order are exact. Most tests feed a service by stored text or by progress updates, then compare
// it as lines of text or as a list of sources. Where persistence matters, a second service or
// store reads the result back. The key and the clock are reset before each test function and data
// row.
const QString historyKey = u"velmo_watch_history"_s;
// Three digits of milliseconds are always printed, so a time without a fraction compares as
// ".000".
const QString stampFormat = u"yyyy-MM-ddTHH:mm:ss.zzz"_s;

QDateTime at(const QString &localTime)
{
    // The text carries no offset, so it is taken as local time. The fraction may be missing:
    // "2024-03-01T11:00:00" gives the same instant as the form with ".000".
    return QDateTime::fromString(localTime, Qt::ISODateWithMs);
}

// title|source|logo|positionMs|durationMs|lastWatched
QString describe(const WatchHistoryItem &item)
{
    // A missing logo prints as "null" and an empty one as nothing between the bars, so a
    // comparison can tell the two apart.
    return QStringList{item.title, item.source, item.logoUrl.value_or(u"null"_s), QString::number(item.position.count()),
                       QString::number(item.duration.count()), item.lastWatched.toString(stampFormat)}
        .join(u'|');
}

QStringList describe(const QList<WatchHistoryItem> &items)
{
    QStringList out;
    for (const WatchHistoryItem &item : items)
        out << describe(item);
    return out;
}

QStringList sources(const QList<WatchHistoryItem> &items)
{
    QStringList out;
    for (const WatchHistoryItem &item : items)
        out << item.source;
    return out;
}

// Both ends are included and the direction follows from them: ("s", 1, 3) gives s1 s2 s3, and
// ("s", 12, 1) counts down from s12 to s1, the form a newest-first list has.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList out;
    for (int i = from; to >= from ? i <= to : i >= to; i += to >= from ? 1 : -1)
        out << prefix + QString::number(i);
    return out;
}

// A stored element; an empty lastWatched leaves the key out.
QString element(const QString &source, qint64 positionMs, qint64 durationMs, const QString &lastWatched)
{
    const QString stamp = lastWatched.isEmpty() ? QString() : u",\"lastWatched\":\"%1\""_s.arg(lastWatched);
    // Nothing is escaped, so the source must hold no quotes, backslashes or percent placeholders;
    // a "%2" in it would be filled by the next arg call. The stamp brings its own leading comma,
    // which keeps the object valid when it is left out.
    return u"{\"source\":\"%1\",\"positionMs\":%2,\"durationMs\":%3%4}"_s.arg(source).arg(positionMs).arg(durationMs).arg(stamp);
}

using Action = std::function<void(WatchHistoryService &)>;

} // namespace

// All tests share one preference file in a temporary folder. Services are made per test and hold
// only a reference to a store, so two services over the same store show what was saved as opposed
// to what is merely in memory.
class TestWatchHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // Declared after the folder because its path comes from there, and members are initialised in
    // the order of declaration.
    PreferenceStore _preferences{_dataDir.filePath(u"preferences.json"_s)};
    QDateTime _now;

    PreferenceStore &prefs() { return _preferences; }
    std::unique_ptr<WatchHistoryService> makeService(PreferenceStore &store)
    {
        // The clock captures the fixture, not a copy of the time, so moving _now also affects
        // services that already exist.
        return std::make_unique<WatchHistoryService>(store, [this] { return _now; });
    }
    std::unique_ptr<WatchHistoryService> makeService() { return makeService(prefs()); }
    // Overwrites whatever is stored, then loads it into a new service. Set _now before calling
    // when an element has no usable lastWatched, because such an element takes the time of
    // loading.
    std::unique_ptr<WatchHistoryService> loadedFrom(const QString &storedText)
    {
        prefs().setString(historyKey, storedText);
        auto service = makeService();
        service->load();
        return service;
    }
    // Half watched, one second after the previous update.
    void watch(WatchHistoryService &service, const QString &source)
    {
        // The step gives each update its own time; without it, the newest-first order would be a
        // matter of ties. Half watched (30 s of 60 s) lies between the 5 % and 90 % limits, so the
        // item is offered for continuing.
        _now = _now.addSecs(1);
        service.updateProgress(u"Title "_s + source, source, std::nullopt, 30s, 60s);
    }

private Q_SLOTS:
    // Qt Test runs this before every data row too, so no row sees the history or the clock of the
    // one before.
    void init()
    {
        prefs().remove(historyKey);
        _now = at(u"2024-03-01T10:00:00.000"_s);
    }

    // The expected text is compared character by character, so the order of the members, the
    // spacing and the escaping are all part of the stored form.
    void itemJsonForm_data()
    {
        QTest::addColumn<WatchHistoryItem>("item");
        QTest::addColumn<QString>("json");

        QTest::newRow("every member, escaped text")
            << WatchHistoryItem{u"Movie \"One\" – Amélie"_s, u"http://h/v.mp4?a=1&b=2"_s, u"http://h/l.png"_s, 61234ms,
                                7200000ms, at(u"2024-03-01T20:15:30.123"_s)}
            << u"{\"title\":\"Movie \\\"One\\\" – Amélie\",\"source\":\"http://h/v.mp4?a=1&b=2\",\"logoUrl\":\"http://h/l.png\",\"positionMs\":61234,\"durationMs\":7200000,\"lastWatched\":\"2024-03-01T20:15:30.123\"}"_s;
        // The null title is written as "" and still compares equal after reading, since QString
        // treats null and empty text as equal. The logo is an optional, so there the difference
        // counts.
        QTest::newRow("no logo is null, whole seconds keep three digits")
            << WatchHistoryItem{QString(), u"/home/u/Videos/a b.mkv"_s, std::nullopt, 0ms, 10000ms,
                                at(u"2024-12-31T08:05:09"_s)}
            << u"{\"title\":\"\",\"source\":\"/home/u/Videos/a b.mkv\",\"logoUrl\":null,\"positionMs\":0,\"durationMs\":10000,\"lastWatched\":\"2024-12-31T08:05:09.000\"}"_s;
        QTest::newRow("an empty logo stays text")
            << WatchHistoryItem{u"T"_s, u"s"_s, QString(), 1ms, 20000ms, at(u"2024-01-02T03:04:05.006"_s)}
            << u"{\"title\":\"T\",\"source\":\"s\",\"logoUrl\":\"\",\"positionMs\":1,\"durationMs\":20000,\"lastWatched\":\"2024-01-02T03:04:05.006\"}"_s;
    }

    void itemJsonForm()
    {
        QFETCH(WatchHistoryItem, item);
        QFETCH(QString, json);

        QCOMPARE(item.toJsonText(), json);
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        // Each row has its own lastWatched, so the clock time handed over must not appear in the
        // item read back.
        QCOMPARE(WatchHistoryItem::fromJson(object, _now), std::optional(item));
    }

    // Two kinds of damage are told apart: text that is no JSON array leaves the list in memory
    // alone, while a damaged element inside an array costs only that element. Both are reported by
    // a warning.
    void load_data()
    {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("reportsError");

        // The item load() records before the stored text is put in place: 1 s of 20 s at the time
        // set by init. Seeing it in the result means the load left the list alone.
        const QString before = u"Before|before|null|1000|20000|2024-03-01T10:00:00.000"_s;
        const QString loadedAt = u"2024-03-01T11:00:00.000"_s;

        QTest::newRow("nothing stored keeps the list") << QString() << QStringList{before} << false;
        QTest::newRow("an empty array empties it") << u"[]"_s << QStringList() << false;
        QTest::newRow("complete records in order")
            << u"[{\"title\":\"A\",\"source\":\"a\",\"logoUrl\":\"http://l/a.png\",\"positionMs\":61234,\"durationMs\":7200000,\"lastWatched\":\"2024-02-01T20:15:30.123\"},{\"title\":\"B\",\"source\":\"b\",\"logoUrl\":null,\"positionMs\":0,\"durationMs\":10000,\"lastWatched\":\"2024-02-02T08:00:00.000\"}]"_s
            << QStringList{u"A|a|http://l/a.png|61234|7200000|2024-02-01T20:15:30.123"_s,
                           u"B|b|null|0|10000|2024-02-02T08:00:00.000"_s}
            << false;
        // Neither form counts as damage. Both records also share the empty source, and loading
        // keeps both instead of merging them.
        QTest::newRow("missing and null members take their defaults")
            << u"[{},{\"title\":null,\"source\":null,\"logoUrl\":null,\"positionMs\":null,\"durationMs\":null,\"lastWatched\":null}]"_s
            << QStringList{u"||null|0|0|"_s + loadedAt, u"||null|0|0|"_s + loadedAt} << false;
        // Microseconds are cut to milliseconds (.123456 becomes .123), and missing seconds are
        // read as zero.
        QTest::newRow("other ISO 8601 forms of lastWatched")
            << u"[{\"source\":\"micro\",\"lastWatched\":\"2024-02-01T20:15:30.123456\"},{\"source\":\"minutes\",\"lastWatched\":\"2024-02-01T20:15\"}]"_s
            << QStringList{u"|micro|null|0|0|2024-02-01T20:15:30.123"_s, u"|minutes|null|0|0|2024-02-01T20:15:00.000"_s}
            << false;
        // The second stamp has the right shape but a thirteenth month. A bad time costs neither
        // the record nor a warning, unlike a member of the wrong type.
        QTest::newRow("an unparsable lastWatched gets the loading time")
            << u"[{\"source\":\"a\",\"lastWatched\":\"yesterday\"},{\"source\":\"b\",\"lastWatched\":\"2024-13-01T20:15:30\"}]"_s
            << QStringList{u"|a|null|0|0|"_s + loadedAt, u"|b|null|0|0|"_s + loadedAt} << false;
        QTest::newRow("text that is not JSON keeps the list") << u"[{\"source\":"_s << QStringList{before} << true;
        QTest::newRow("JSON that is not an array keeps the list")
            << u"{\"source\":\"a\"}"_s << QStringList{before} << true;
        // A damaged element is skipped and the rest still loads, so the next save loses nothing valid.
        QTest::newRow("an element that is not an object is skipped")
            << u"[{\"source\":\"a\"},\"b\",{\"source\":\"c\"}]"_s
            << QStringList{u"|a|null|0|0|"_s + loadedAt, u"|c|null|0|0|"_s + loadedAt} << true;
        // The text "12" is not converted to a number. The whole element goes, not just the member,
        // whereas a null member would have taken its default.
        QTest::newRow("a member of the wrong type is skipped")
            << u"[{\"source\":\"a\"},{\"source\":\"b\",\"positionMs\":\"12\"},{\"source\":\"c\"}]"_s
            << QStringList{u"|a|null|0|0|"_s + loadedAt, u"|c|null|0|0|"_s + loadedAt} << true;
        // The array itself is valid, so the result is an empty list and not the item from before.
        QTest::newRow("fractional milliseconds are skipped")
            << u"[{\"source\":\"a\",\"durationMs\":1.5}]"_s << QStringList() << true;
    }

    void load()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        QFETCH(bool, reportsError);

        auto service = makeService();
        service->updateProgress(u"Before"_s, u"before"_s, std::nullopt, 1s, 20s);
        int notified = 0;
        // Registered after the first update, so the count covers the load alone.
        service->addListener([&] { ++notified; });
        if (stored.isNull())
            prefs().remove(historyKey);
        else
            prefs().setString(historyKey, stored);
        // An hour later than the item above, so a time filled in by the load cannot be mistaken
        // for the earlier one.
        _now = at(u"2024-03-01T11:00:00"_s);
        // Has to be announced before the load. It also works as a check: Qt Test fails the row if
        // the expected warning never comes.
        if (reportsError)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error loading watch history: "_s));

        service->load();

        QCOMPARE(describe(service->items()), expected);
        QCOMPARE(notified, 0);
        if (!stored.isNull())
            QCOMPARE(prefs().getString(historyKey), stored); // a load writes nothing
    }

    // Compares the text on disk after three updates, then loads it as a restarted program would.
    void storedFormSurvivesARestart()
    {
        auto service = makeService();
        service->updateProgress(u"Old title"_s, u"http://h/a.ts"_s, u"http://h/a.png"_s, 1s, 20s);
        _now = at(u"2024-03-01T10:00:05.250"_s);
        service->updateProgress(u"B"_s, u"/media/b.mkv"_s, std::nullopt, 2500ms, 3600s);
        _now = at(u"2024-03-01T10:00:09.999"_s);
        // The item keeps its second place behind B, but title, logo, position and time are all
        // new: the earlier logo becomes null because this update has none.
        service->updateProgress(u"A"_s, u"http://h/a.ts"_s, std::nullopt, 15s, 20s); // replaced in place

        // A store opened anew on the same path reads the file, so this proves the text was written
        // and not only held in memory.
        PreferenceStore reopened(prefs().filePath());
        QCOMPARE(reopened.getString(historyKey),
                 u"[{\"title\":\"B\",\"source\":\"/media/b.mkv\",\"logoUrl\":null,\"positionMs\":2500,\"durationMs\":3600000,\"lastWatched\":\"2024-03-01T10:00:05.250\"},{\"title\":\"A\",\"source\":\"http://h/a.ts\",\"logoUrl\":null,\"positionMs\":15000,\"durationMs\":20000,\"lastWatched\":\"2024-03-01T10:00:09.999\"}]"_s);

        auto restarted = makeService(reopened);
        restarted->load();
        QCOMPARE(restarted->items(), service->items());

        service->clearAll();
        QVERIFY(service->items().isEmpty());
        // Clearing stores an empty array and does not remove the key. The difference matters to a
        // load: an empty array empties the list, a missing key leaves it as it was.
        QCOMPARE(PreferenceStore(prefs().filePath()).getString(historyKey), u"[]"_s);
    }

    // Input is in microseconds and storage in milliseconds, so the rows can probe the 10 s minimum
    // and the cutting separately. The stored values of unrecorded rows are not looked at.
    void updateProgressRecordsLongEnoughItems_data()
    {
        QTest::addColumn<qint64>("positionUs");
        QTest::addColumn<qint64>("durationUs");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<qint64>("storedPositionMs");
        QTest::addColumn<qint64>("storedDurationMs");

        QTest::newRow("9.9 s is not recorded") << qint64(1'000'000) << qint64(9'900'000) << false << qint64(0) << qint64(0);
        // Rounding to the nearest millisecond before the check would make this 10000 ms and let it
        // in.
        QTest::newRow("a microsecond under 10 s is not recorded")
            << qint64(1'000'000) << qint64(9'999'999) << false << qint64(0) << qint64(0);
        QTest::newRow("negative duration is not recorded")
            << qint64(1'000'000) << qint64(-20'000'000) << false << qint64(0) << qint64(0);
        QTest::newRow("10 s is recorded") << qint64(5'000'000) << qint64(10'000'000) << true << qint64(5000) << qint64(10000);
        // Rounding would store 1235 and 10001; cutting gives 1234 and 10000.
        QTest::newRow("sub-millisecond parts are cut off")
            << qint64(1'234'999) << qint64(10'000'999) << true << qint64(1234) << qint64(10000);
    }

    void updateProgressRecordsLongEnoughItems()
    {
        QFETCH(qint64, positionUs);
        QFETCH(qint64, durationUs);
        QFETCH(bool, recorded);
        QFETCH(qint64, storedPositionMs);
        QFETCH(qint64, storedDurationMs);

        auto service = makeService();
        int notified = 0;
        service->addListener([&] { ++notified; });
        service->updateProgress(u"T"_s, u"s"_s, std::nullopt, microseconds(positionUs), microseconds(durationUs));

        // An update that is too short must leave no trace at all: no notification, no key in the
        // file and no item.
        QCOMPARE(notified, recorded ? 1 : 0);
        QCOMPARE(prefs().contains(historyKey), recorded);
        QCOMPARE(service->items().size(), recorded ? 1 : 0);
        if (recorded) {
            QCOMPARE(service->items().constFirst().position, milliseconds(storedPositionMs));
            QCOMPARE(service->items().constFirst().duration, milliseconds(storedDurationMs));
            QCOMPARE(service->items().constFirst().lastWatched, _now);
        }
    }

    // The list is ordered by when a source was first added, newest first, and holds at most 50.
    // Continuing goes by the last time watched, so the two orders can differ.
    void listOrderAndLimit_data()
    {
        QTest::addColumn<QStringList>("updates");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("continueFirst");

        QTest::newRow("new sources go to the front")
            << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"c"_s, u"b"_s, u"a"_s} << u"c"_s;
        // After s1 to s12 the list runs from s12 down to s1, with s3 in tenth place. Updating s3
        // does not move it, but makes it the most recently watched.
        QTest::newRow("the tenth item updated stays tenth and continues first")
            << numbered(u"s"_s, 1, 12) + QStringList{u"s3"_s} << numbered(u"s"_s, 12, 1) << u"s3"_s;
        QTest::newRow("51 distinct sources drop the first recorded")
            << numbered(u"s"_s, 1, 51) << numbered(u"s"_s, 51, 2) << u"s51"_s;
        // s1 is last in the list of 50 and stays there when updated. Adding s51 in front then
        // pushes it out, although only s51 was watched later.
        QTest::newRow("the oldest addition falls off even when just watched")
            << numbered(u"s"_s, 1, 50) + QStringList{u"s1"_s, u"s51"_s} << numbered(u"s"_s, 51, 2) << u"s51"_s;
    }

    void listOrderAndLimit()
    {
        QFETCH(QStringList, updates);
        QFETCH(QStringList, expected);
        QFETCH(QString, continueFirst);

        auto service = makeService();
        for (const QString &source : std::as_const(updates))
            watch(*service, source);

        QCOMPARE(sources(service->items()), expected);
        QCOMPARE(service->continueWatching().constFirst().source, continueFirst);
        // The order and the limit must hold in the stored text as well, not just in the running
        // service.
        auto reloaded = makeService();
        reloaded->load();
        QCOMPARE(sources(reloaded->items()), expected);
    }

    // Updates keep one item per source, but a stored list may hold several. Loading keeps them;
    // reading and updating use the first match, removing takes every match.
    void duplicateSourcesFromAnOlderList()
    {
        auto service = loadedFrom(u"["_s + element(u"a"_s, 1000, 20000, u"2024-01-01T00:00:00"_s) + u','
                                  + element(u"b"_s, 2000, 20000, u"2024-01-01T00:00:00"_s) + u','
                                  + element(u"a"_s, 3000, 20000, u"2024-01-01T00:00:00"_s) + u']');
        QCOMPARE(service->getPosition(u"a"_s), std::optional(1000ms));

        service->updateProgress(u"A"_s, u"a"_s, std::nullopt, 4s, 20s);
        // The extra parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        QCOMPARE(sources(service->items()), (QStringList{u"a"_s, u"b"_s, u"a"_s}));
        QCOMPARE(service->items().at(0).position, 4000ms);
        QCOMPARE(service->items().at(2).position, 3000ms);

        service->removeItem(u"a"_s);
        QCOMPARE(sources(service->items()), QStringList{u"b"_s});
        auto reloaded = makeService();
        reloaded->load();
        QCOMPARE(sources(reloaded->items()), QStringList{u"b"_s});
    }

    // In these rows an item is offered when it has progress, meaning more than 5 %, and is not
    // completed, meaning more than 90 %. Resuming depends only on the second rule.
    void progressRules_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("hasProgress");
        QTest::addColumn<bool>("isCompleted");
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<qint64>("resumeAtMs"); // -1: no resume
        QTest::addColumn<bool>("offered");

        // 500 / 10000 is exactly 0.05, and the lower limit itself is not enough.
        QTest::newRow("5 % is not offered") << qint64(500) << qint64(10000) << 0.05 << false << false << qint64(9500)
                                            << qint64(500) << false;
        QTest::newRow("just over 5 % is offered") << qint64(501) << qint64(10000) << 0.0501 << true << false
                                                  << qint64(9499) << qint64(501) << true;
        // 9000 / 10000 is exactly 0.9, which does not yet count as completed.
        QTest::newRow("90 % is offered") << qint64(9000) << qint64(10000) << 0.9 << true << false << qint64(1000)
                                         << qint64(9000) << true;
        QTest::newRow("90.1 % is neither offered nor resumed")
            << qint64(9010) << qint64(10000) << 0.901 << true << true << qint64(990) << qint64(-1) << false;
        // Progress is 0 instead of a division by zero, while the remainder is still plain
        // subtraction: 0 - 5000 = -5000. With no progress the item is not completed, so its
        // position can be resumed.
        QTest::newRow("duration 0 has no progress")
            << qint64(5000) << qint64(0) << 0.0 << false << false << qint64(-5000) << qint64(5000) << false;
        // Neither value is clamped: 12000 / 10000 gives 1.2, and 10000 - 12000 gives -2000.
        QTest::newRow("past the end leaves a negative remainder")
            << qint64(12000) << qint64(10000) << 1.2 << true << true << qint64(-2000) << qint64(-1) << false;
        QTest::newRow("a tiny position is still given for resuming")
            << qint64(300) << qint64(100000) << 0.003 << false << false << qint64(99700) << qint64(300) << false;
    }

    void progressRules()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        QFETCH(double, progress);
        QFETCH(bool, hasProgress);
        QFETCH(bool, isCompleted);
        QFETCH(qint64, remainingMs);
        QFETCH(qint64, resumeAtMs);
        QFETCH(bool, offered);

        // Goes in as stored text because updateProgress refuses durations under 10 s, and one row
        // needs a duration of 0.
        auto service = loadedFrom(u"["_s + element(u"s"_s, positionMs, durationMs, u"2024-01-01T00:00:00"_s) + u']');
        const WatchHistoryItem item = service->items().constFirst();
        QCOMPARE(item.progress(), progress);
        QCOMPARE(item.hasProgress(), hasProgress);
        QCOMPARE(item.isCompleted(), isCompleted);
        QCOMPARE(item.remaining(), milliseconds(remainingMs));
        const auto resumeAt = resumeAtMs < 0 ? std::nullopt : std::optional(milliseconds(resumeAtMs));
        QCOMPARE(service->getPosition(u"s"_s), resumeAt);
        QCOMPARE(service->continueWatching().size(), offered ? 1 : 0);
        QCOMPARE(service->getPosition(u"unknown"_s), std::nullopt);
    }

    void continueWatchingNewestFirst_data()
    {
        QTest::addColumn<QStringList>("lastWatched"); // of sources s1, s2, ... in list order; empty: no key
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("newest first")
            << QStringList{u"2024-03-01T10:00:00"_s, u"2024-03-01T12:00:00"_s, u"2024-03-01T11:00:00.001"_s}
            << QStringList{u"s2"_s, u"s3"_s, u"s1"_s};
        // The two stamps are the same instant written differently, so the sort has to be stable to
        // keep s1 before s2.
        QTest::newRow("ties keep list order")
            << QStringList{u"2024-03-01T10:00:00"_s, u"2024-03-01T10:00:00.000"_s} << QStringList{u"s1"_s, u"s2"_s};
        // The load happens at 11:00, so s2 and s3 both get that time. They land between s4 at
        // 12:00 and s1 at 10:00, and keep their list order as a tie.
        QTest::newRow("missing or unparsable counts as the loading time")
            << QStringList{u"2024-03-01T10:00:00"_s, QString(), u"garbage"_s, u"2024-03-01T12:00:00"_s}
            << QStringList{u"s4"_s, u"s2"_s, u"s3"_s, u"s1"_s};
    }

    void continueWatchingNewestFirst()
    {
        QFETCH(QStringList, lastWatched);
        QFETCH(QStringList, expected);

        QStringList elements;
        // 5000 of 10000 ms is half watched, so no item is filtered out and only the order is
        // tested.
        for (qsizetype i = 0; i < lastWatched.size(); ++i)
            elements << element(u"s"_s + QString::number(i + 1), 5000, 10000, lastWatched.at(i));
        // Must come before loadedFrom, which loads at once and gives this time to elements without
        // a usable one.
        _now = at(u"2024-03-01T11:00:00"_s);
        auto service = loadedFrom(u'[' + elements.join(u',') + u']');

        QCOMPARE(sources(service->continueWatching()), expected);
    }

    void formatDuration_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");

        // 3725 s is 1 h 2 min 5 s; the 5 s are dropped once there are hours.
        QTest::newRow("hours leave out seconds") << qint64(3725'000) << u"1h 2m"_s;
        QTest::newRow("whole hour") << qint64(3600'000) << u"1h 0m"_s;
        // Hours do not roll over into days, and the 59.999 s left over do not round up to a
        // minute.
        QTest::newRow("many hours") << qint64(100 * 3600'000 + 59'999) << u"100h 0m"_s;
        QTest::newRow("minutes and seconds") << qint64(125'000) << u"2m 5s"_s;
        QTest::newRow("whole minute") << qint64(60'000) << u"1m 0s"_s;
        QTest::newRow("seconds only") << qint64(45'000) << u"45s"_s;
        // Rounding would turn 59.999 s into "1m 0s".
        QTest::newRow("fractions are cut off") << qint64(59'999) << u"59s"_s;
        QTest::newRow("zero") << qint64(0) << u"0s"_s;
        QTest::newRow("negative") << qint64(-125'000) << u"0s"_s;
    }

    void formatDuration()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(WatchHistoryService::formatDuration(milliseconds(ms)), text);
    }

    void listenersInRegistrationOrder_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("notifications");

        QTest::newRow("updateProgress") << Action([](WatchHistoryService &s) {
            s.updateProgress(u"T"_s, u"new"_s, std::nullopt, 1s, 60s);
        }) << 1;
        QTest::newRow("too short an update") << Action([](WatchHistoryService &s) {
            s.updateProgress(u"T"_s, u"new"_s, std::nullopt, 1s, 9s);
        }) << 0;
        QTest::newRow("removeItem") << Action([](WatchHistoryService &s) { s.removeItem(u"known"_s); }) << 1;
        // Listeners are told even though nothing was removed, so a notification does not prove
        // that the list changed.
        QTest::newRow("removeItem of an unknown source")
            << Action([](WatchHistoryService &s) { s.removeItem(u"unknown"_s); }) << 1;
        QTest::newRow("clearAll") << Action([](WatchHistoryService &s) { s.clearAll(); }) << 1;
        QTest::newRow("load") << Action([](WatchHistoryService &s) { s.load(); }) << 0;
    }

    void listenersInRegistrationOrder()
    {
        QFETCH(Action, action);
        QFETCH(int, notifications);

        auto service = makeService();
        service->updateProgress(u"Known"_s, u"known"_s, std::nullopt, 1s, 60s);
        QStringList calls;
        // b and d are removed right after they are added, which leaves a and c. Taking one out of
        // the middle and one from the end must not disturb the order of the rest.
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            const auto id = service->addListener([&calls, name] { calls << name; });
            if (name == u"b"_s || name == u"d"_s)
                service->removeListener(id);
        }
        service->removeListener(9999); // unknown: ignored
        // Created after the first update, so it counts only the signals of the action under test.
        QSignalSpy changed(service.get(), &WatchHistoryService::changed);

        action(*service);

        QStringList expected;
        for (int i = 0; i < notifications; ++i)
            expected << u"a"_s << u"c"_s;
        QCOMPARE(calls, expected);
        // The Qt signal and the listeners are two ways to hear of the same change and must agree
        // in number.
        QCOMPARE(changed.count(), notifications);
    }

    // A listener that registers another one while being called ends that round: the remaining
    // listeners are skipped and a critical message is logged. The new listener is kept and is
    // called from the next round on.
    void listenerChangingListenersEndsTheRound()
    {
        auto service = makeService();
        QStringList calls;
        bool added = false;
        service->addListener([&] {
            calls << u"first"_s;
            // The exchange returns the old value, so only the first call adds a listener;
            // otherwise each round would be cut short.
            if (!std::exchange(added, true))
                service->addListener([&] { calls << u"late"_s; });
        });
        service->addListener([&] { calls << u"second"_s; });

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"changed the listener list"_s));
        watch(*service, u"a"_s);
        QCOMPARE(calls, QStringList{u"first"_s});
        // The registration itself took effect.
        watch(*service, u"b"_s);
        // One call from the first round, then a full second round in registration order, with the
        // late listener last.
        QCOMPARE(calls, (QStringList{u"first"_s, u"first"_s, u"second"_s, u"late"_s}));
    }

    void failedWriteKeepsTheChangeInMemoryOnly()
    {
        // The store's folder is a plain file: every write fails.
        QFile blocker(_dataDir.filePath(u"not-a-folder"_s));
        // Opening for writing creates the file, so the path below it can never become a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PreferenceStore broken(blocker.fileName() + u"/preferences.json"_s);
        auto service = makeService(broken);
        int notified = 0;
        service->addListener([&] { ++notified; });

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Could not save preferences"_s));
        // The failure reaches the caller as an exception; the warning announced above is logged as
        // well.
        QVERIFY_THROWS_EXCEPTION(StoreError, service->updateProgress(u"T"_s, u"s"_s, std::nullopt, 5s, 60s));

        // The service keeps the item although saving failed, but listeners are not told and the
        // store does not keep the value either. Until a later save succeeds, the list in memory is
        // ahead of the file.
        QCOMPARE(sources(service->items()), QStringList{u"s"_s});
        QCOMPARE(notified, 0);
        QVERIFY(!broken.contains(historyKey));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include that follows is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestWatchHistory)
#include "tst_watch_history.moc"
