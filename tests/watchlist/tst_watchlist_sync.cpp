// The sync runs against the demo portal's watchlist API: the sign-in run (nothing asked of the
// portal without a title to push; push, mark and pull otherwise; started by the home screen when
// a user name and password are added), the screen run with its type, a title the portal refuses
// staying unsynced, a removal that the next run sends and never merges back, a portal record that
// cannot be read among good ones, and two runs asked for at once.

#include "blocking_wait.h"
#include "network_access.h"
#include "settings.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "velmo_home_screen.h"
#include "watchlist/watchlist_api_service.h"
#include "watchlist/watchlist_services.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject record(qint64 id, const QString &type = u"movie"_s)
{
    return {{u"id"_s, id}, {u"title"_s, u"Title %1"_s.arg(id)}, {u"type"_s, type}};
}

// "id" for a synced item, "id?" for one the portal does not hold yet.
QStringList described(const QList<LocalWatchlistItem> &items)
{
    QStringList out;
    for (const LocalWatchlistItem &item : items)
        out << QString::number(item.titleId) + (item.syncedToServer ? QString() : u"?"_s);
    return out;
}

QList<qint64> idsOf(const WatchlistResult &result)
{
    QList<qint64> ids;
    for (const QJsonValue &title : result.titles.value_or(QJsonArray()))
        ids << LocalWatchlistItem::idOfApiTitle(title.toObject()).value_or(-1);
    return ids;
}

} // namespace

class TestWatchlistSync : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;
    QNetworkAccessManager _network;
    std::unique_ptr<QTemporaryDir> _dataDir;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<WatchlistServices> _watchlist;
    int _users = 0;
    QString _user;

    LocalWatchlistStore &store() { return _watchlist->store(); }
    QList<qint64> onThePortal(const QString &type = {})
    {
        WatchlistApiService api(_settings, _network);
        return idsOf(blockingWait(api.getUserWatchlist(_user, type)));
    }
    void addOnThePortal(qint64 id)
    {
        WatchlistApiService api(_settings, _network);
        QVERIFY(blockingWait(api.addToWatchlist(id, _user)).success);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
        NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    }

    void init()
    {
        _dataDir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferenceStore>(_dataDir->filePath(u"preferences.json"_s));
        _watchlist = std::make_unique<WatchlistServices>(_settings, _network, *_preferences);
        _user = u"sync-user-%1"_s.arg(++_users); // a watchlist of its own on the portal
    }

    void signInSyncWithNothingToPushAsksNothing()
    {
        addOnThePortal(101);
        const WatchlistSync::Outcome outcome = blockingWait(_watchlist->sync().syncLocalWatchlistToServer(_user));
        QVERIFY(!outcome.pulled);
        QVERIFY(store().loadItems().isEmpty());
        QCOMPARE(store().lastSyncTime(), std::nullopt);
    }

    // A title the portal does not know (404) stays unsynced; the others are marked, and the
    // portal's own titles come in.
    void signInSyncPushesMarksAndPulls()
    {
        addOnThePortal(201);
        QVERIFY(store().addItem(record(101)));
        QVERIFY(store().addItem(record(9999)));
        QVERIFY(store().addItem(record(104)));
        const WatchlistSync::Outcome outcome = blockingWait(_watchlist->sync().syncLocalWatchlistToServer(_user));
        QCOMPARE(outcome.pushed, 2);
        QCOMPARE(outcome.pushFailures, 1);
        QVERIFY(outcome.pulled);
        QCOMPARE(described(store().loadItems()), (QStringList{u"101"_s, u"9999?"_s, u"104"_s, u"201"_s}));
        QCOMPARE(onThePortal(), (QList<qint64>{201, 101, 104}));
        QVERIFY(store().lastSyncTime().has_value());
    }

    void screenSyncPullsOnlyItsType()
    {
        addOnThePortal(201);
        addOnThePortal(102);
        QVERIFY(store().addItem(record(103)));
        const WatchlistSync::Outcome outcome = blockingWait(_watchlist->sync().syncWithServer(_user, u"series"_s));
        QCOMPARE(outcome.pushed, 1);
        QCOMPARE(described(store().loadItems()), (QStringList{u"103"_s, u"201"_s}));
        QVERIFY(store().lastSyncTime().has_value());
    }

    // Removed here while the portal could not be told: the next run tells it first, and the title
    // does not come back with the pull.
    void aRemovalIsSentAndDoesNotComeBack()
    {
        addOnThePortal(105);
        addOnThePortal(106);
        blockingWait(_watchlist->sync().syncWithServer(_user, QString()));
        QCOMPARE(described(store().loadItems()), (QStringList{u"105"_s, u"106"_s}));
        store().removeItem(105);
        {
            // The portal fails: the removal waits, and the failing pull merges nothing back.
            Settings broken = _settings;
            broken.portalHttpsBase += u"/test/watchlist/fail"_s;
            WatchlistSync sync(broken, _network, store());
            const WatchlistSync::Outcome outcome = blockingWait(sync.syncWithServer(_user, QString()));
            QCOMPARE(outcome.removalsConfirmed, 0);
        }
        QCOMPARE(store().pendingRemovals(), QList<qint64>{105});
        const WatchlistSync::Outcome outcome = blockingWait(_watchlist->sync().syncWithServer(_user, QString()));
        QCOMPARE(outcome.removalsConfirmed, 1);
        QVERIFY(store().pendingRemovals().isEmpty());
        QCOMPARE(described(store().loadItems()), QStringList{u"106"_s});
        QCOMPARE(onThePortal(), QList<qint64>{106});
    }

    void aRecordThatCannotBeReadDoesNotStopThePull()
    {
        addOnThePortal(101);
        addOnThePortal(102);
        Settings faulty = _settings;
        faulty.portalHttpsBase += u"/test/watchlist/badrecord"_s;
        WatchlistSync sync(faulty, _network, store());
        const WatchlistSync::Outcome outcome = blockingWait(sync.syncWithServer(_user, QString()));
        QCOMPARE(outcome.unreadableRecords, 1);
        QCOMPARE(described(store().loadItems()), (QStringList{u"101"_s, u"102"_s}));
    }

    // Asked for at once, the runs go one after the other: each title is pushed once.
    void runsAskedForAtOnceTakeTurns()
    {
        QVERIFY(store().addItem(record(101)));
        QVERIFY(store().addItem(record(102)));
        WatchlistSync::Outcome first;
        WatchlistSync::Outcome second;
        int finished = 0;
        auto runFirst = [&]() -> QCoro::Task<void> {
            first = co_await _watchlist->sync().syncLocalWatchlistToServer(_user);
            ++finished;
        };
        auto runSecond = [&]() -> QCoro::Task<void> {
            second = co_await _watchlist->sync().syncWithServer(_user, QString());
            ++finished;
        };
        QCoro::Task<void> a = runFirst();
        QCoro::Task<void> b = runSecond();
        QTRY_COMPARE(finished, 2);
        QCOMPARE(first.pushed + second.pushed, 2);
        QCOMPARE(first.pushed, 2);
        QCOMPARE(described(store().loadItems()), (QStringList{u"101"_s, u"102"_s}));
        QCOMPARE(onThePortal(), (QList<qint64>{101, 102}));
    }

    // Adding a playlist by user name and password starts the sign-in run in the background.
    void theHomeScreenStartsTheSignInSync()
    {
        BrowseServicesFixture fixture(_settings);
        QVERIFY(fixture.watchlist.store().addItem(record(107)));
        VelmoHomeScreen home;
        home.setServices(&fixture.services);
        home.open();
        QSignalSpy synced(&fixture.watchlist, &WatchlistServices::signInSyncFinished);
        home._toggleAddPlaylistCard();
        home.setUrlText(u"demo/demo-password"_s);
        home._handlePlaylistFlowNext();
        home._handlePlaylistFlowNext();
        QTRY_COMPARE(synced.size(), 1);
        QCOMPARE(described(fixture.watchlist.store().loadItems()).value(0), u"107"_s);
        _user = u"demo"_s;
        QVERIFY(onThePortal().contains(107));
    }
};

QTEST_GUILESS_MAIN(TestWatchlistSync)
#include "tst_watchlist_sync.moc"
