// The catalogue search screen against the demo portal, with the real stores over a temporary data
// folder: the search 400 ms after the last key, paging by 15 near the end of the list, filters that
// start again from page 1, answers of an earlier search or filter dropped, the latest releases,
// adding and removing with each notice (also with the portal out of reach), and what a tap opens.
// The portal lists 48 titles: the 8 of the demo playlist and 40 "Demo Archive" titles without TMDB
// ids.

#include "blocking_wait.h"
#include "local_watchlist_item.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/unreachable_proxy.h"
#include "watchlist_api_service.h"
#include "watchlist_screen.h"

#include <QAbstractItemModelTester>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

QString actionOf(const QNetworkReply *reply)
{
    return QUrlQuery(reply->url()).queryItemValue(u"action"_s);
}

} // namespace

class TestWatchlistScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    // A screen over its own data folder; `user`: signed in to the portal under that name (the
    // demo portal keeps a watchlist per name), with a playlist saved when `withPlaylist`.
    struct Screen
    {
        explicit Screen(const Settings &settings, const QString &user = {}, bool withPlaylist = true)
            : fixture(settings)
        {
            QObject::connect(&fixture.network, &QNetworkAccessManager::finished, &fixture.network,
                             [this](QNetworkReply *reply) { actions << actionOf(reply); });
            if (!user.isEmpty())
                blockingWait(fixture.services.appPreferences().saveDisplayConfig(user, u"demo-password"_s));
            if (withPlaylist)
                fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        }
        // Opens the screen and waits for its first page and latest releases.
        void open()
        {
            screen.setServices(&fixture.services);
            QTRY_VERIFY_WITH_TIMEOUT(!screen.loading() && !screen.latestLoading(), 20000);
        }
        [[nodiscard]] QString titleAt(int row)
        {
            return screen.titles()->data(screen.titles()->index(row), WatchlistTitlesModel::TitleRole).toString();
        }

        BrowseServicesFixture fixture;
        QStringList actions; // of the requests that ended, in order
        WatchlistScreen screen;
        QAbstractItemModelTester tester{screen.titles(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    };

    [[nodiscard]] QList<qint64> portalWatchlistOf(Screen &screen, const QString &user) const
    {
        WatchlistApiService api(_settings, screen.fixture.network);
        QList<qint64> ids;
        for (const QJsonValue &title : blockingWait(api.getUserWatchlist(user)).titles.value_or(QJsonArray()))
            ids << LocalWatchlistItem::idOfApiTitle(title.toObject()).value_or(-1);
        return ids;
    }

    // The row of a title in the list.
    static int rowOf(Screen &screen, const QString &title)
    {
        for (int row = 0; row < screen.screen.titles()->count(); ++row) {
            if (screen.titleAt(row) == title)
                return row;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
    }

    void opens()
    {
        Screen s(_settings);
        s.open();
        QCOMPARE(s.screen.hasError(), false);
        QCOMPARE(s.screen.titles()->count(), WatchlistScreen::pageSize);
        QVERIFY(s.screen.hasMore());
        QCOMPARE(s.titleAt(0), u"Demo Film One (2023)"_s);
        // The titles of 2023 and later.
        QCOMPARE(s.screen.latestReleases()->count(), 3);
        QCOMPARE(s.screen.hasLatestError(), false);
        QCOMPARE(s.actions.count(u"list_titles"_s), 1);
        QCOMPARE(s.actions.count(u"latest_releases"_s), 1);
    }

    // Pages of 15 while they are full; a short page is the last, and nothing more is asked.
    void pagesNearTheEnd()
    {
        Screen s(_settings);
        s.open();
        // Far from the end: nothing.
        s.screen.scrolled(100, 2000);
        QVERIFY(!s.screen.loadingMore());
        for (const int expected : {30, 45, 48}) {
            s.screen.scrolled(1801, 2000);
            QVERIFY(s.screen.loadingMore());
            QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loadingMore(), 20000);
            QCOMPARE(s.screen.titles()->count(), expected);
        }
        QCOMPARE(s.screen.page(), 4);
        QVERIFY(!s.screen.hasMore());
        s.screen.scrolled(2000, 2000);
        QVERIFY(!s.screen.loadingMore());
        QCOMPARE(s.actions.count(u"list_titles"_s), 4);
    }

    // Five keys in a row make one search, of the text as typed, from page 1.
    void searchesOnceAfterTheLastKey()
    {
        Screen s(_settings);
        s.open();
        for (const QString &text : {u"a"_s, u"ar"_s, u"arc"_s, u"arch"_s, u"archive 0"_s})
            s.screen.searchTextChanged(text);
        QCOMPARE(s.screen.searchQuery(), QString());
        QSignalSpy filters(&s.screen, &WatchlistScreen::filtersChanged);
        QVERIFY(filters.wait(5000));
        QCOMPARE(s.screen.searchQuery(), u"archive 0"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        QCOMPARE(s.actions.count(u"search_titles"_s), 1);
        QCOMPARE(s.screen.titles()->count(), 9);
        QVERIFY(!s.screen.hasMore());

        // Nothing found, then the clear button lists everything again at once.
        s.screen.searchTextChanged(u"no such title"_s);
        QVERIFY(filters.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        QCOMPARE(s.screen.titles()->count(), 0);
        s.screen.clearSearch();
        QCOMPARE(s.screen.searchQuery(), QString());
        QVERIFY(s.screen.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        QCOMPARE(s.screen.titles()->count(), WatchlistScreen::pageSize);
    }

    // A filter changed on page 3 starts again from page 1 with an empty list.
    void aFilterStartsFromPageOne()
    {
        Screen s(_settings);
        s.open();
        for (int i = 0; i < 2; ++i) {
            s.screen.scrolled(1900, 2000);
            QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loadingMore(), 20000);
        }
        QCOMPARE(s.screen.page(), 3);
        s.screen.changeYear(2020);
        QCOMPARE(s.screen.titles()->count(), 0);
        QCOMPARE(s.screen.page(), 1);
        QVERIFY(s.screen.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        QCOMPARE(s.screen.year(), 2020);
        // The two mirrors of 2020 and the archive's titles of that year.
        QCOMPARE(s.titleAt(0), u"The Slow Mirror (2020)"_s);
        s.screen.changeType(u"series"_s);
        s.screen.changeLanguage(u"telugu"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        for (int row = 0; row < s.screen.titles()->count(); ++row)
            QCOMPARE(s.screen.titles()->data(s.screen.titles()->index(row), WatchlistTitlesModel::TypeLabelRole),
                     u"SERIES"_s);
        // "All Years" and "All Languages".
        s.screen.changeYear(0);
        s.screen.changeLanguage(QString());
        s.screen.changeType(u"all"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading(), 20000);
        QCOMPARE(s.screen.titles()->count(), WatchlistScreen::pageSize);
    }

    // Answers of an earlier filter, or a further page of the list it replaced, are dropped: the
    // screen shows the latest filter's titles only, whatever order the answers come in.
    void answersOfAnEarlierFilterAreDropped()
    {
        Screen s(_settings);
        s.open();
        s.screen.scrolled(1900, 2000);
        QVERIFY(s.screen.loadingMore());
        s.screen.changeYear(2020);
        s.screen.changeLanguage(u"tamil"_s);
        s.screen.changeType(u"series"_s);
        // When an answer arrives, those that came before it have been handled: until the last
        // filter's own answer has come, none of them may have ended the load or put titles in the
        // list.
        QList<std::pair<bool, int>> seen;
        bool lastAnswered = false;
        int answers = 0;
        connect(&s.fixture.network, &QNetworkAccessManager::finished, &s.screen, [&](QNetworkReply *reply) {
            ++answers;
            if (!lastAnswered)
                seen.append({s.screen.loading(), s.screen.titles()->count()});
            lastAnswered = lastAnswered || QUrlQuery(reply->url()).queryItemValue(u"type"_s) == u"series"_s;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answers == 4 && !s.screen.loading(), 20000);
        QVERIFY(!seen.isEmpty());
        for (const auto &[loading, count] : std::as_const(seen)) {
            QVERIFY(loading);
            QCOMPARE(count, 0);
        }
        // No Tamil series of 2020.
        QCOMPARE(s.screen.titles()->count(), 0);
        QCOMPARE(s.screen.page(), 1);
        QVERIFY(!s.screen.loadingMore());
    }

    // Each way a title goes on the watchlist and off it again, and what the notice says.
    void addsAndRemoves_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("withPlaylist");
        QTest::addColumn<bool>("portalReachable");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<bool>("synced");
        QTest::newRow("no sign-in") << QString() << true << true << u"Added to local watchlist"_s
                                    << u"Removed from local watchlist"_s << false;
        QTest::newRow("a sign-in but no playlist") << u"wl-noplaylist"_s << false << true
                                                   << u"Added to local watchlist"_s
                                                   << u"Removed from local watchlist"_s << false;
        QTest::newRow("signed in") << u"wl-signed"_s << true << true << u"Added to watchlist"_s
                                   << u"Removed from watchlist"_s << true;
        QTest::newRow("the portal out of reach") << u"wl-offline"_s << true << false
                                                 << u"Added locally (will sync when online)"_s
                                                 << u"Removed locally"_s << false;
    }
    void addsAndRemoves()
    {
        QFETCH(QString, user);
        QFETCH(bool, withPlaylist);
        QFETCH(bool, portalReachable);
        QFETCH(QString, added);
        QFETCH(QString, removed);
        QFETCH(bool, synced);
        Screen s(_settings, user, withPlaylist);
        s.open();
        const int row = rowOf(s, u"Demo Voyage (2024)"_s);
        QVERIFY(row >= 0);
        const auto marked = [&] {
            return s.screen.titles()->data(s.screen.titles()->index(row), WatchlistTitlesModel::InWatchlistRole).toBool();
        };
        QVERIFY(!marked());
        if (!portalReachable)
            s.fixture.network.setProxy(unreachableProxy());
        LocalWatchlistStore &store = s.fixture.watchlist.store();

        s.screen.toggleWatchlist(false, row);
        // This device's watchlist changes at once.
        QVERIFY(marked());
        QCOMPARE(store.getItemIds(), QSet<qint64>{104});
        QTRY_COMPARE_WITH_TIMEOUT(s.screen.notice()->text(), added, 20000);
        QCOMPARE(store.getUnsyncedItems().isEmpty(), synced);
        s.fixture.network.setProxy(QNetworkProxy::NoProxy);
        if (!user.isEmpty())
            QCOMPARE(portalWatchlistOf(s, user), synced ? QList<qint64>{104} : QList<qint64>());

        if (!portalReachable)
            s.fixture.network.setProxy(unreachableProxy());
        s.screen.toggleWatchlist(false, row);
        QVERIFY(!marked());
        QCOMPARE(store.getItemIds(), QSet<qint64>());
        QTRY_COMPARE_WITH_TIMEOUT(s.screen.notice()->text(), removed, 20000);
        // A removal the portal confirmed waits for no sync; one it did not hear of, for the next.
        QCOMPARE(store.pendingRemovals(), synced ? QList<qint64>() : QList<qint64>{104});
        s.fixture.network.setProxy(QNetworkProxy::NoProxy);
        if (!user.isEmpty())
            QCOMPARE(portalWatchlistOf(s, user), QList<qint64>());
        // Nothing was sent to the portal without a sign-in and a playlist.
        if (user.isEmpty() || !withPlaylist)
            QCOMPARE(s.actions.filter(QRegularExpression(u"^(add|remove)_watchlist$"_s)), QStringList());
    }

    // A tap plays from the user's playlist with a sign-in and a playlist; otherwise it shows where
    // a title with a TMDB id streams, and does nothing for one without.
    void whatATapOpens_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QVariant>("tmdbId");
        const QString archived = u"Demo Archive 01 (2018)"_s;
        QTest::newRow("signed in") << u"wl-tap"_s << u"Archive 01"_s << archived << true << QVariant::fromValue(nullptr);
        QTest::newRow("a TMDB id") << QString() << u"Voyage"_s << u"Demo Voyage (2024)"_s << true
                                   << QVariant(u"900104"_s);
        QTest::newRow("neither") << QString() << u"Archive 01"_s << archived << false << QVariant::fromValue(nullptr);
    }
    void whatATapOpens()
    {
        QFETCH(QString, user);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(bool, opens);
        QFETCH(QVariant, tmdbId);
        Screen s(_settings, user);
        s.open();
        s.screen.searchTextChanged(search);
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.searchQuery() == search && !s.screen.loading(), 20000);
        QCOMPARE(s.screen.titles()->count(), 1);
        const QVariantMap action = s.screen.titleAction(false, 0);
        QCOMPARE(action.value(u"opens"_s).toBool(), opens);
        QCOMPARE(action.value(u"title"_s).toString(), title);
        QCOMPARE(action.value(u"tmdbId"_s), tmdbId);
        QVERIFY(action.value(u"localId"_s).toDouble() > 0);
    }

    // Without the portal: the error view's text and the latest releases' own failure; "Retry"
    // and the refresh bring both back.
    void failuresAndRetry()
    {
        Screen s(_settings);
        s.fixture.network.setProxy(unreachableProxy());
        s.open();
        QVERIFY(s.screen.hasError());
        QVERIFY(!s.screen.errorMessage().isEmpty());
        QVERIFY(s.screen.hasLatestError());
        QCOMPARE(s.screen.latestReleases()->count(), 0);
        s.fixture.network.setProxy(QNetworkProxy::NoProxy);
        s.screen.retry();
        QVERIFY(s.screen.loading());
        QVERIFY(!s.screen.hasError());
        s.screen.refreshLatestReleases();
        QVERIFY(s.screen.latestLoading());
        QVERIFY(!s.screen.hasLatestError());
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.loading() && !s.screen.latestLoading(), 20000);
        QCOMPARE(s.screen.titles()->count(), WatchlistScreen::pageSize);
        QCOMPARE(s.screen.latestReleases()->count(), 3);
    }
};

QTEST_GUILESS_MAIN(TestWatchlistScreen)
#include "tst_watchlist_screen.moc"
