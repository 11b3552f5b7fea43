// A tap on a catalog title, with the real stores over a temporary data folder and the demo portal:
// with a sign-in and a saved playlist the title goes on the portal watchlist and the sheet opens on
// the user's own playlist (whatever the user name and password hold); without, "How to Watch" opens
// for a title with a TMDB id and a notice says what is missing for one without; a screen gone
// meanwhile opens nothing.

#include "blocking_wait.h"
#include "local_watchlist_item.h"
#include "browse_playback_actions.h"
#include "play_from_playlist_sheet.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "watchlist_api_service.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBrowsePlaybackActions : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    // The demo portal's catalogue holds these titles.
    static constexpr qint64 knownTitle = 101;
    static constexpr qint64 otherKnownTitle = 104;

    static QList<qint64> watchlistOf(const Settings &settings, QNetworkAccessManager &network, const QString &user)
    {
        WatchlistApiService api(settings, network);
        QList<qint64> ids;
        const WatchlistResult result = blockingWait(api.getUserWatchlist(user));
        for (const QJsonValue &title : result.titles.value_or(QJsonArray()))
            ids << LocalWatchlistItem::idOfApiTitle(title.toObject()).value_or(-1);
        return ids;
    }

    static void signIn(BrowseServicesFixture &fixture, const QString &user, const QString &password)
    {
        blockingWait(fixture.services.appPreferences().saveDisplayConfig(user, password));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
    }

    // The user's playlist address holds the user name and password as path segments: every
    // character of theirs reaches the portal as typed.
    void opensTheSheetOnTheUsersPlaylist_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << u"demo"_s << u"demo-password"_s;
        QTest::newRow("slash") << u"ann"_s << u"pa/ss"_s;
        QTest::newRow("query and fragment marks") << u"ann"_s << u"a?b#c"_s;
        QTest::newRow("what reads as an escape") << u"ann"_s << u"a%41b"_s;
        QTest::newRow("blanks in both") << u"ann lee"_s << u"two words"_s;
        QTest::newRow("not ASCII") << u"änn"_s << u"pässwörd"_s;
    }

    void opensTheSheetOnTheUsersPlaylist()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        // A portal of this user's own, beside the first (same certificate).
        DemoPortal::Options options;
        options.user = user;
        options.password = password;
        QString error;
        const std::unique_ptr<DemoPortal> portal = DemoPortalFixture::start(_portalDir.path(), &error, false, options);
        QVERIFY2(portal, qPrintable(error));
        Settings settings = _settings;
        settings.portalHttpBase = portal->httpBaseUrl().toString();
        settings.portalHttpsBase = portal->httpsBaseUrl().toString();

        BrowseServicesFixture fixture(settings);
        signIn(fixture, user, password);
        fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        BrowsePlaybackActions actions;
        actions.setServices(&fixture.services);
        QSignalSpy sheets(&actions, &BrowsePlaybackActions::sheetRequested);

        blockingWait(actions.openTitleLikeBrowse(u"Demo Voyage (2024)"_s, knownTitle, QString(), u"movie"_s));
        QCOMPARE(sheets.count(), 1);
        const QPointer<PlayFromPlaylistSheet> sheet = sheets.at(0).at(0).value<PlayFromPlaylistSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), u"Demo Voyage (2024)"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->loading(), 20000);
        QCOMPARE(sheet->message(), QString());
        QCOMPARE(sheet->rows()->rowCount(), 3);
        QCOMPARE(watchlistOf(settings, fixture.network, user), QList<qint64>{knownTitle});
        QCOMPARE(actions.notice()->text(), QString());

        // A sheet closed goes.
        sheet->close();
        QTRY_VERIFY(!sheet);
    }

    // Without a title id nothing is asked of the watchlist; a title the portal does not know
    // still opens the sheet. The ids come as the view gives them.
    void theWatchlistNeverStopsTheSheet_data()
    {
        QTest::addColumn<QVariant>("localId");
        QTest::addColumn<QList<qint64>>("added");
        QTest::newRow("no id") << QVariant() << QList<qint64>();
        QTest::newRow("null id") << QVariant::fromValue(nullptr) << QList<qint64>();
        QTest::newRow("an id the portal does not know") << QVariant(9999) << QList<qint64>();
        QTest::newRow("a JavaScript number") << QVariant(double(otherKnownTitle)) << QList<qint64>{otherKnownTitle};
    }

    void theWatchlistNeverStopsTheSheet()
    {
        QFETCH(QVariant, localId);
        QFETCH(QList<qint64>, added);
        BrowseServicesFixture fixture(_settings);
        signIn(fixture, u"demo"_s, u"demo-password"_s);
        fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        const QList<qint64> before = watchlistOf(_settings, fixture.network, u"demo"_s);
        BrowsePlaybackActions actions;
        actions.setServices(&fixture.services);
        QSignalSpy sheets(&actions, &BrowsePlaybackActions::sheetRequested);
        actions.openTitle(u"Demo Voyage (2024)"_s, localId, QVariant(), u"movie"_s);
        QTRY_COMPARE_WITH_TIMEOUT(sheets.count(), 1, 20000);
        QCOMPARE(watchlistOf(_settings, fixture.network, u"demo"_s), before + added);
    }

    void tellsWhatIsMissing_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("playlistSaved");
        QTest::addColumn<QString>("tmdbId");
        QTest::addColumn<QString>("notice");
        const QString missing = u"Add a playlist login on Home to play, or open a title with TMDB data."_s;
        QTest::newRow("nothing") << false << false << QString() << missing;
        QTest::newRow("a sign-in without a playlist") << true << false << QString() << missing;
        QTest::newRow("a playlist without a sign-in") << false << true << QString() << missing;
        QTest::newRow("no sign-in, a TMDB id") << false << true << u"603"_s << QString();
        QTest::newRow("no playlist, a TMDB id") << true << false << u"603"_s << QString();
    }

    void tellsWhatIsMissing()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, playlistSaved);
        QFETCH(QString, tmdbId);
        QFETCH(QString, notice);
        BrowseServicesFixture fixture(_settings);
        const QString user = u"missing-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        if (signedIn)
            signIn(fixture, user, u"any"_s);
        if (playlistSaved)
            fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        BrowsePlaybackActions actions;
        actions.setServices(&fixture.services);
        QSignalSpy sheets(&actions, &BrowsePlaybackActions::sheetRequested);
        QSignalSpy howToWatch(&actions, &BrowsePlaybackActions::availabilityRequested);
        blockingWait(actions.openTitleLikeBrowse(u"Demo Voyage (2024)"_s, knownTitle, tmdbId, u"movie"_s));
        QCOMPARE(actions.notice()->text(), notice);
        QCOMPARE(sheets.count(), 0);
        QCOMPARE(howToWatch.count(), tmdbId.isEmpty() ? 0 : 1);
        if (!tmdbId.isEmpty()) {
            const auto *sheet = howToWatch.at(0).at(0).value<StreamingAvailabilitySheet *>();
            QCOMPARE(sheet->title(), u"Demo Voyage (2024)"_s);
            QVERIFY(sheet->loading());
        }
        QCOMPARE(watchlistOf(_settings, fixture.network, user), QList<qint64>());
    }

    // The sheet does not open over another screen.
    void aScreenGoneMeanwhileOpensNothing()
    {
        BrowseServicesFixture fixture(_settings);
        signIn(fixture, u"leaver"_s, u"any"_s);
        fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        BrowsePlaybackActions actions;
        actions.setServices(&fixture.services);
        QSignalSpy sheets(&actions, &BrowsePlaybackActions::sheetRequested);
        auto *screen = new QObject;
        QCoro::Task<void> opening =
            actions.openTitleLikeBrowse(u"Demo Voyage (2024)"_s, knownTitle, QString(), u"movie"_s, screen);
        delete screen;
        blockingWait(std::move(opening));
        QCOMPARE(sheets.count(), 0);
        QCOMPARE(actions.notice()->text(), QString());
    }
};

QTEST_GUILESS_MAIN(TestBrowsePlaybackActions)
#include "tst_browse_playback_actions.moc"
