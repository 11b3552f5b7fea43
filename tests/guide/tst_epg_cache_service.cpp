// The guide cache against the demo portal: when it downloads (48 hours, a missing file), what a
// failed or refused download leaves (the old file and time stamp, and the old file read), the
// guide refreshed while the program runs, and what is on now and next.

#include "downloads/download_transfers.h"
#include "guide/epg_cache_service.h"
#include "guide/guide_now_next.h"
#include "platform/preference_store.h"
#include "tests/support/demo_portal_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 hourMs = 3600 * 1000;

// A cache file of the user's earlier run, with a channel the demo guide does not have.
QByteArray oldCache()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto xmltv = [](const QDateTime &t) { return t.toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +0000"; };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n  <programme start=\"" + xmltv(now.addSecs(-600))
        + "\" stop=\"" + xmltv(now.addSecs(3600)) + "\" channel=\"old.channel\">\n    <title>From before</title>\n"
          "  </programme>\n</tv>\n";
}

} // namespace

class TestEpgCacheService : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<QTemporaryDir> _dataDir;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<DownloadTransfers> _transfers;
    qint64 _clockShiftMs = 0;

    QString cacheFile() const { return _dataDir->filePath(u"epg_cache.xml"_s); }

    std::unique_ptr<EpgCacheService> service(const QString &fault = {})
    {
        QUrl source = _portal->httpBaseUrl();
        source.setPath(fault.isEmpty() ? u"/yourls/epg"_s : u"/test/epg/%1/yourls/epg"_s.arg(fault));
        const auto clock = [this] { return QDateTime::currentDateTimeUtc().addMSecs(_clockShiftMs); };
        return std::make_unique<EpgCacheService>(EpgCacheService::Options{source, cacheFile(), clock}, *_preferences,
                                                 *_transfers);
    }

    // A small file may be read before the worker's result is awaited: the run may end at once.
    static void load(EpgCacheService &cache)
    {
        cache.initialize();
        QTRY_VERIFY_WITH_TIMEOUT(!cache.isLoading(), 20000);
    }

    [[nodiscard]] QByteArray cacheBytes() const
    {
        QFile file(cacheFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error, false);
        QVERIFY2(_portal, qPrintable(error));
    }

    void init()
    {
        _dataDir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferenceStore>(_dataDir->filePath(u"preferences.json"_s));
        _transfers = std::make_unique<DownloadTransfers>(FileTransfer::Timeouts{std::chrono::seconds(2), std::chrono::seconds(1)});
        _clockShiftMs = 0;
    }

    void downloadsReadsAndStamps()
    {
        const auto cache = service();
        QVERIFY(!cache->getNowPlaying(u"news24.demo"_s));
        load(*cache);
        QVERIFY(cache->isLoaded());
        const EpgProgram *on = cache->getNowPlaying(u"news24.demo"_s);
        QVERIFY(on);
        QVERIFY(!on->title.isEmpty());
        QVERIFY(!cache->getNowPlaying(u"NEWS24.demo"_s)); // ids are compared exactly
        QVERIFY(cacheBytes().startsWith("<?xml"));
        const std::optional<qint64> stamp = _preferences->getInt(QString::fromLatin1(EpgCacheService::timestampKey));
        QVERIFY(stamp);
        QVERIFY(qAbs(*stamp - QDateTime::currentMSecsSinceEpoch()) < hourMs);
        QCOMPARE(QDir(_dataDir->path()).entryList(QDir::Files), (QStringList{u"epg_cache.xml"_s, u"preferences.json"_s}));
    }

    // When the cache downloads, and what a failed download leaves: the file and the time stamp
    // as they were, and the old file read all the same.
    void downloadsWhenExpired_data()
    {
        QTest::addColumn<int>("stampAgeHours"); // -1: none
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("nothing yet") << -1 << false << QString() << true;
        QTest::newRow("47 hours, no file") << 47 << false << QString() << true;
        QTest::newRow("47 hours, a file") << 47 << true << QString() << false;
        QTest::newRow("49 hours") << 49 << true << QString() << true;
        QTest::newRow("49 hours, redirected") << 49 << true << u"redirect"_s << true;
        QTest::newRow("49 hours, ISO-8859-1") << 49 << true << u"latin1"_s << true;
        QTest::newRow("49 hours, 404") << 49 << true << u"missing"_s << false;
        QTest::newRow("49 hours, not gzip") << 49 << true << u"plain"_s << false;
        QTest::newRow("49 hours, malformed UTF-8") << 49 << true << u"badutf8"_s << false;
        QTest::newRow("49 hours, stalled") << 49 << true << u"stall"_s << false;
    }
    void downloadsWhenExpired()
    {
        QFETCH(int, stampAgeHours);
        QFETCH(bool, oldFile);
        QFETCH(QString, fault);
        QFETCH(bool, downloaded);
        const QString key = QString::fromLatin1(EpgCacheService::timestampKey);
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        const qint64 stamp = startedAt - stampAgeHours * hourMs;
        if (stampAgeHours >= 0)
            _preferences->setInt(key, stamp);
        if (oldFile) {
            QFile file(cacheFile());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldCache()) > 0);
        }
        const QByteArray before = cacheBytes();

        const auto cache = service(fault);
        load(*cache);
        QVERIFY(cache->isLoaded());
        QCOMPARE(bool(cache->getNowPlaying(u"news24.demo"_s)), downloaded);
        QCOMPARE(bool(cache->getNowPlaying(u"old.channel"_s)), !downloaded);
        if (!downloaded) {
            QCOMPARE(cacheBytes(), before);
            QCOMPARE(_preferences->getInt(key), stampAgeHours >= 0 ? std::optional<qint64>(stamp) : std::nullopt);
        } else {
            QVERIFY(_preferences->getInt(key).value_or(0) >= startedAt);
        }
        QVERIFY(!QFile::exists(cacheFile() + u".download"_s));
    }

    // What a player of a live channel shows: now and next, following the guide as it is replaced.
    void nowAndNext()
    {
        const auto cache = service();
        GuideNowNext lines;
        lines.setChannelId(u"news24.demo"_s);
        lines.setGuide(cache.get());
        QCOMPARE(lines.now(), QString()); // no guide yet
        QSignalSpy changed(&lines, &GuideNowNext::changed);
        load(*cache);
        QVERIFY(!changed.isEmpty());
        const EpgProgram *on = cache->getNowPlaying(u"news24.demo"_s);
        const EpgProgram *next = cache->getNext(u"news24.demo"_s);
        QVERIFY(on && next);
        QCOMPARE(next->start, on->stop); // the demo guide's programmes follow each other
        QCOMPARE(lines.now(), on->title + u" • "_s + on->timeRange());
        QCOMPARE(lines.next(), next->title + u" • "_s + next->timeRange());
        lines.setChannelId(u"unknown.channel"_s);
        QCOMPARE(lines.now(), QString());
        QCOMPARE(lines.next(), QString());
    }

    void nothingToRead()
    {
        const auto cache = service(u"missing"_s);
        load(*cache);
        QVERIFY(!cache->isLoaded());
        QVERIFY(!QFile::exists(cacheFile()));
        QVERIFY(!_preferences->contains(QString::fromLatin1(EpgCacheService::timestampKey)));
    }

    // Running for days: once expired the guide is fetched and read again, the old one shown meanwhile.
    void refreshesOnceExpired()
    {
        const auto cache = service();
        load(*cache);
        const std::shared_ptr<const EpgGuide> first = cache->guide();
        QSignalSpy swapped(cache.get(), &EpgCacheService::guideChanged);
        cache->refreshIfExpired();
        QVERIFY(!cache->isLoading()); // not expired: nothing to do
        _clockShiftMs = 49 * hourMs;
        cache->refreshIfExpired();
        QVERIFY(cache->isLoading());
        QCOMPARE(cache->guide(), first);
        QTRY_VERIFY_WITH_TIMEOUT(!cache->isLoading(), 20000);
        QCOMPARE(swapped.size(), 1);
        QVERIFY(cache->guide() != first);
        QVERIFY(cache->isLoaded());
    }
};

QTEST_GUILESS_MAIN(TestEpgCacheService)
#include "tst_epg_cache_service.moc"
