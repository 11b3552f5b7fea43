// The My Watchlist screen against the demo portal, with the real stores over a temporary data
// folder: opening with and without a sign-in and a saved playlist, the type filter, the sync that
// pushes this device's titles and merges the portal's watchlist, a list that cannot be read and
// "Retry", removals with each notice (also with the portal out of reach), and what a tap and a
// long press open. The portal's watchlist titles are its catalogue's: ids 101-107, 201 and
// 3001-3040; each user name has a watchlist of its own while the portal runs.

#include "blocking_wait.h"
#include "local_watchlist_item.h"
#include "my_watchlist_screen.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/unreachable_proxy.h"
#include "watchlist_api_service.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QJsonObject record(qint64 id, const QString &title, const QString &type)
{
    return {{u"id"_s, id},           {u"title"_s, title},
            {u"type"_s, type},       {u"year"_s, u"2024"_s},
            {u"poster"_s, u"posters/%1.png"_s.arg(id)}, {u"tmdb_id"_s, 900000 + id}};
}

const QJsonObject voyage = record(104, u"Demo Voyage (2024)"_s, u"movie"_s);
const QJsonObject show = record(201, u"Demo Show"_s, u"series"_s);

} // namespace

class TestMyWatchlistScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    // A screen over its own data folder; `user`: signed in to the portal under that name, with a
    // playlist saved when `withPlaylist`; `local`: the titles on this device's watchlist.
    struct Screen
    {
        Screen(const Settings &settings, const QString &user, bool withPlaylist, const QList<QJsonObject> &local,
               const QString &password = u"demo-password"_s)
            : fixture(settings)
        {
            QObject::connect(&fixture.network, &QNetworkAccessManager::finished, &fixture.network,
                             [this](QNetworkReply *reply) {
                                 actions << QUrlQuery(reply->url()).queryItemValue(u"action"_s);
                             });
            if (!user.isEmpty())
                blockingWait(fixture.services.appPreferences().saveDisplayConfig(user, password));
            if (withPlaylist)
                fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
            for (const QJsonObject &title : local)
                fixture.watchlist.store().addItem(title);
        }
        // Opens the screen and waits until it knows the sign-in and any sync has ended.
        void open()
        {
            QSignalSpy account(&screen, &MyWatchlistScreen::accountChanged);
            screen.setServices(&fixture.services);
            QTRY_VERIFY_WITH_TIMEOUT(account.count() == 1 && !screen.syncing(), 20000);
        }
        [[nodiscard]] QVariant at(int row, MyWatchlistItemsModel::Role role)
        {
            return screen.items()->data(screen.items()->index(row), role);
        }
        [[nodiscard]] QStringList titles()
        {
            QStringList shown;
            for (int row = 0; row < screen.items()->count(); ++row)
                shown << at(row, MyWatchlistItemsModel::TitleRole).toString();
            return shown;
        }
        [[nodiscard]] int rowOf(const QString &title) { return int(titles().indexOf(title)); }

        BrowseServicesFixture fixture;
        QStringList actions; // of the requests that ended, in order
        MyWatchlistScreen screen;
        QAbstractItemModelTester tester{screen.items(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    };

    [[nodiscard]] QList<qint64> portalWatchlistOf(Screen &screen, const QString &user) const
    {
        WatchlistApiService api(_settings, screen.fixture.network);
        QList<qint64> ids;
        for (const QJsonValue &title : blockingWait(api.getUserWatchlist(user)).titles.value_or(QJsonArray()))
            ids << LocalWatchlistItem::idOfApiTitle(title.toObject()).value_or(-1);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void addToPortal(Screen &screen, const QString &user, const QList<qint64> &ids) const
    {
        WatchlistApiService api(_settings, screen.fixture.network);
        for (const qint64 id : ids)
            QVERIFY(blockingWait(api.addToWatchlist(id, user)).success);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(u"velmo.watchlist.*.debug=true"_s);
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
    }

    // The sign-in decides whether the screen syncs and whether titles are looked for in the
    // user's playlist; the titles of this device show at once either way.
    void opens_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("withPlaylist");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no sign-in") << QString() << true << false;
        QTest::newRow("a sign-in without a playlist") << u"mywl-open-noplaylist"_s << false << false;
        QTest::newRow("a sign-in and a playlist") << u"mywl-open"_s << true << true;
    }
    void opens()
    {
        QFETCH(QString, user);
        QFETCH(bool, withPlaylist);
        QFETCH(bool, enabled);
        Screen s(_settings, user, withPlaylist, {voyage, show});
        s.open();
        QCOMPARE(s.screen.contentSyncId(), user);
        QCOMPARE(s.screen.isContentSyncEnabled(), enabled);
        QCOMPARE(s.screen.hasError(), false);
        QCOMPARE(s.titles(), (QStringList{u"Demo Voyage (2024)"_s, u"Demo Show"_s}));
        QCOMPARE(s.at(0, MyWatchlistItemsModel::TypeLabelRole), u"MOVIE"_s);
        QCOMPARE(s.at(1, MyWatchlistItemsModel::TypeLabelRole), u"SERIES"_s);
        QCOMPARE(s.at(0, MyWatchlistItemsModel::YearRole), u"2024"_s);
        QCOMPARE(s.at(0, MyWatchlistItemsModel::PosterUrlRole), _settings.mediaBaseUrl + u"posters/104.png"_s);
        // With a sign-in the titles went to the portal; without one nothing was asked of it.
        const bool signedIn = !user.isEmpty();
        QCOMPARE(s.at(0, MyWatchlistItemsModel::UnsyncedRole).toBool(), !signedIn);
        QCOMPARE(s.actions.contains(u"user_watchlist"_s), signedIn);
        if (signedIn)
            QCOMPARE(portalWatchlistOf(s, user), (QList<qint64>{104, 201}));
        else
            QCOMPARE(s.actions, QStringList());
    }

    // The chips only change what is shown: nothing is read again or asked of the portal.
    void theTypeFilter()
    {
        Screen s(_settings, u"mywl-filter"_s, true, {voyage, record(101, u"Demo Film One (2023)"_s, u"movie"_s)});
        s.open();
        const QStringList actions = s.actions;
        QSignalSpy states(&s.screen, &MyWatchlistScreen::stateChanged);
        s.screen.changeType(u"series"_s);
        QCOMPARE(s.screen.typeFilter(), u"series"_s);
        QCOMPARE(s.screen.items()->count(), 0);
        s.screen.changeType(u"movie"_s);
        QCOMPARE(s.titles(), (QStringList{u"Demo Voyage (2024)"_s, u"Demo Film One (2023)"_s}));
        s.screen.changeType(u"all"_s);
        QCOMPARE(s.screen.items()->count(), 2);
        QCOMPARE(states.count(), 0);
        QVERIFY(!s.screen.syncing());
        QCOMPARE(s.actions, actions);
    }

    // The portal's titles are appended after this device's, which are pushed and marked synced;
    // "Syncing with server..." shows while it runs.
    void theSyncMergesThePortalsWatchlist()
    {
        const QString user = u"mywl-merge"_s;
        Screen s(_settings, user, true, {voyage});
        addToPortal(s, user, {101, 201});
        QSignalSpy syncing(&s.screen, &MyWatchlistScreen::syncingChanged);
        s.open();
        QCOMPARE(syncing.count(), 2);
        QCOMPARE(s.titles(), (QStringList{u"Demo Voyage (2024)"_s, u"Demo Film One (2023)"_s, u"Demo Show"_s}));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(s.at(row, MyWatchlistItemsModel::UnsyncedRole).toBool(), false);
        QCOMPARE(portalWatchlistOf(s, user), (QList<qint64>{101, 104, 201}));
        QVERIFY(s.fixture.watchlist.store().lastSyncTime().has_value());
    }

    // A list that cannot be read (its damaged value cannot even be set aside) shows the error;
    // "Retry" reads it again.
    void aFailedReadAndRetry()
    {
        Screen s(_settings, QString(), false, {});
        s.fixture.preferences.setString(QString::fromLatin1(LocalWatchlistStore::itemsKey), u"not a list"_s);
        // The data folder becomes a file: nothing can be written there.
        const QString dataDir = s.fixture.dataDir.path();
        QVERIFY(QDir().rename(dataDir, dataDir + u".away"_s));
        QFile blocker(dataDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Could not save preferences"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"local watchlist could not be read"_s));
        s.open();
        QVERIFY(s.screen.hasError());
        QCOMPARE(s.screen.errorMessage(), u"Error loading local watchlist"_s);
        QVERIFY(!s.screen.loading());
        QCOMPARE(s.screen.items()->count(), 0);

        QVERIFY(blocker.remove());
        QVERIFY(QDir().rename(dataDir + u".away"_s, dataDir));
        s.screen.retry();
        QVERIFY(!s.screen.hasError());
        QCOMPARE(s.screen.errorMessage(), QString());
        QCOMPARE(s.screen.notice()->text(), u"Some watchlist titles could not be read; they are kept aside"_s);
    }

    void removes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("withPlaylist");
        QTest::addColumn<bool>("portalReachable");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no sign-in") << QString() << true << true << u"Removed from local watchlist"_s;
        QTest::newRow("a sign-in without a playlist") << u"mywl-remove-noplaylist"_s << false << true
                                                      << u"Removed from watchlist"_s;
        QTest::newRow("a sign-in and a playlist") << u"mywl-remove"_s << true << true << u"Removed from watchlist"_s;
        QTest::newRow("the portal out of reach") << u"mywl-remove-offline"_s << true << false << u"Removed locally"_s;
    }
    void removes()
    {
        QFETCH(QString, user);
        QFETCH(bool, withPlaylist);
        QFETCH(bool, portalReachable);
        QFETCH(QString, notice);
        const bool signedIn = !user.isEmpty();
        Screen s(_settings, user, withPlaylist, signedIn ? QList<QJsonObject>() : QList<QJsonObject>{voyage});
        if (signedIn)
            addToPortal(s, user, {104});
        s.open();
        QCOMPARE(s.titles(), QStringList{u"Demo Voyage (2024)"_s});
        if (!portalReachable)
            s.fixture.network.setProxy(unreachableProxy());
        LocalWatchlistStore &store = s.fixture.watchlist.store();

        s.screen.removeItem(0);
        // Off this device and the screen at once.
        QCOMPARE(s.screen.items()->count(), 0);
        QCOMPARE(store.getItemIds(), QSet<qint64>());
        QTRY_COMPARE_WITH_TIMEOUT(s.screen.notice()->text(), notice, 20000);
        s.fixture.network.setProxy(QNetworkProxy::NoProxy);
        if (signedIn) {
            // A removal the portal missed waits for the next sync.
            QCOMPARE(portalWatchlistOf(s, user), portalReachable ? QList<qint64>() : QList<qint64>{104});
            QCOMPARE(store.pendingRemovals(), portalReachable ? QList<qint64>() : QList<qint64>{104});
        } else {
            QCOMPARE(s.actions, QStringList());
        }
    }

    // A tap looks for the title in the user's playlist only with a sign-in and a saved playlist,
    // and otherwise shows where it streams; a long press always shows where it streams.
    void whatATapAndALongPressOpen_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("withPlaylist");
        QTest::addColumn<bool>("sources");
        QTest::newRow("no sign-in") << QString() << true << false;
        QTest::newRow("a sign-in without a playlist") << u"mywl-tap-noplaylist"_s << false << false;
        QTest::newRow("a sign-in and a playlist") << u"mywl-tap"_s << true << true;
    }
    void whatATapAndALongPressOpen()
    {
        QFETCH(QString, user);
        QFETCH(bool, withPlaylist);
        QFETCH(bool, sources);
        Screen s(_settings, user, withPlaylist, {voyage});
        s.open();
        QSignalSpy sheets(&s.screen, &MyWatchlistScreen::contentSourcesRequested);
        QSignalSpy availability(&s.screen, &MyWatchlistScreen::availabilityRequested);
        const QVariantList voyageAvailability{u"Demo Voyage (2024)"_s, u"900104"_s, u"movie"_s};

        QTest::ignoreMessage(QtDebugMsg, "=== WATCHLIST ITEM TAPPED ===");
        QTest::ignoreMessage(QtDebugMsg, sources ? "Showing CONTENT SOURCES sheet (logged in)"
                                                 : "Showing STREAMING AVAILABILITY sheet (not logged in)");
        s.screen.tapItem(0);
        if (sources) {
            QVERIFY(sheets.wait(20000));
            auto *sheet = sheets.at(0).at(0).value<ContentSourcesSheet *>();
            QCOMPARE(sheet->title(), u"Demo Voyage (2024)"_s);
            const QString ownPlaylist = s.fixture.services.portalUsers().personalPlaylist(user, u"demo-password"_s);
            QCOMPARE(sheet->playlistUrl().value_or(QString()), ownPlaylist);
            QCOMPARE(availability.count(), 0);
            sheet->close();
        } else {
            QCOMPARE(availability.count(), 1);
            QCOMPARE(availability.at(0), voyageAvailability);
            QCOMPARE(sheets.count(), 0);
        }

        QTest::ignoreMessage(QtDebugMsg, "=== WATCHLIST ITEM LONG PRESSED ===");
        QTest::ignoreMessage(QtDebugMsg, "Showing STREAMING AVAILABILITY sheet");
        s.screen.longPressItem(0);
        QCOMPARE(availability.count(), sources ? 1 : 2);
        QCOMPARE(availability.last(), voyageAvailability);
    }

    // The demo user's own playlist holds one "Demo Film Three (2021)" in Movies: a tap plays it.
    void aTapPlaysTheOnlySourceFromTheUsersPlaylist()
    {
        Screen s(_settings, u"demo"_s, true, {record(103, u"Demo Film Three (2021)"_s, u"movie"_s)});
        s.open();
        QSignalSpy sheets(&s.screen, &MyWatchlistScreen::contentSourcesRequested);
        s.screen.tapItem(s.rowOf(u"Demo Film Three (2021)"_s));
        QVERIFY(sheets.wait(20000));
        auto *sheet = sheets.at(0).at(0).value<ContentSourcesSheet *>();
        QSignalSpy plays(sheet, &ContentSourcesSheet::playRequested);
        QVERIFY(plays.wait(20000));
        QCOMPARE(plays.at(0).at(0).toString(), u"Demo Film Three (2021)"_s);
        QCOMPARE(plays.at(0).at(2).toString(), _settings.portalHttpBase + u"/media/movies/demo-film-three.mp4"_s);
        QCOMPARE(sheet->errorMessage(), QString());
    }
};

QTEST_GUILESS_MAIN(TestMyWatchlistScreen)
#include "tst_my_watchlist_screen.moc"
