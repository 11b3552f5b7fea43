// The guide search screen's logic without its view, against the demo portal's guide search: it
// signs in only with a saved sign-in and tells a refused one, reads each programme found (its
// channel, tag, title, start and streams), plays the address a stream names, offers 50 channel names, shows only the latest
// search's answer, and shows a failed search's error (offering to sign in again when the portal
// ended the sign-in).

#include "epg_search_screen.h"
#include "http_client.h"
#include "expected_text.h"
#include "guide_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The local date that many days from today, as yyyy-MM-dd. The expected start texts append the
// time as the screen shows it, so day(1) + " 930" is tomorrow's date, a space and the three
// digits.
QString day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday).toString(u"yyyy-MM-dd"_s);
}

// Titles in row order, so comparing them with a list checks the order of the results too, and a
// title's position in the list is its row in the model.
QStringList titlesOf(EpgSearchResultsModel *results)
{
    QStringList titles;
    for (const SearchResult &result : results->results())
        titles << result.title;
    return titles;
}

// The debug lines of the guide search, as they are logged.
QStringList guideLog;
// The handler that initTestCase replaced. Every message is still passed on to it, so collecting
// the guide's lines takes nothing away from the test's normal output.
QtMessageHandler previousHandler = nullptr;

void keepGuideLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message may come without a category, hence the null check first. The name must match
    // exactly: a line of a sub-category such as velmo.epg.x would not be kept.
    if (context.category && QByteArrayView(context.category) == "velmo.epg")
        guideLog << message;
    previousHandler(type, context, message);
}

} // namespace

class TestEpgSearchScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Started once in initTestCase and shared by all tests of the class, whereas services and
    // screen are made anew by each open().
    std::unique_ptr<DemoPortal> _portal;
    // Filled in initTestCase once the portal runs; every GuideServicesFixture is built from it, so
    // open() must not be called earlier.
    Settings _settings;

    // A screen opened with that saved sign-in (none when `user` is empty), over services of its own.
    struct OpenScreen
    {
        // Declared before the screen because members are destroyed in reverse order: the screen
        // holds a pointer to these services and has to go first.
        std::unique_ptr<GuideServicesFixture> fixture;
        std::unique_ptr<EpgSearchScreen> screen;
    };
    OpenScreen open(const QString &user = {}, const QString &password = {})
    {
        OpenScreen opened{std::make_unique<GuideServicesFixture>(_settings), std::make_unique<EpgSearchScreen>()};
        // Saved before setServices hands the services over, so that the screen already finds the
        // sign-in when it starts to use them.
        if (!user.isEmpty())
            opened.fixture->saveSignIn(user, password);
        opened.screen->setServices(&opened.fixture->services);
        return opened;
    }

    // Signed in as the demo user, with the channels listed.
    OpenScreen openSignedIn()
    {
        OpenScreen opened = open(u"demo"_s, u"demo-password"_s);
        // Without a listing the choices hold "All Channels" alone, so a second entry means that
        // the channels have arrived. If none comes within the default five seconds the screen is
        // reset, which is why callers check opened.screen before using it.
        if (!QTest::qWaitFor([&] { return opened.screen->channelChoices().size() > 1; }))
            opened.screen.reset();
        return opened;
    }

    // True when a search started and came to an end in time, whether it succeeded or failed;
    // callers look at error() to tell the two apart.
    static bool search(EpgSearchScreen &screen, const QString &text)
    {
        screen.setSearchText(text);
        screen.performSearch();
        // searching() is read before the event loop turns, so a search that never started gives
        // false instead of passing for a finished one.
        return screen.searching() && QTest::qWaitFor([&] { return !screen.searching(); });
    }

    // The first row with that title, or -1 when no programme found has it.
    int rowTitled(EpgSearchScreen &screen, const QString &title) const
    {
        return int(titlesOf(screen.results()).indexOf(title));
    }

    // Changes the demo portal's behaviour by a plain GET, outside the screen's own services. It
    // blocks until the portal has answered, so the switch is in force when the next step runs. The
    // path needs its leading slash, as it is appended to the base address.
    void portalSwitch(const QString &path)
    {
        QNetworkAccessManager network;
        const HttpResponse response = blockingWait(HttpClient(network).get(_portal->httpBaseUrl().toString() + path));
        QCOMPARE(response.statusCode, 200);
    }

private Q_SLOTS:
    // A closed screen cancels its requests; their coroutines end on the next turns of the loop.
    void cleanup()
    {
        // This slot runs after the test function has returned, so its OpenScreen is already
        // destroyed and only what the screen left behind in the event loop is still to be run.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Read after the portal has started, not when the class is constructed, so that the
        // settings belong to the running portal.
        _settings = Settings::fromEnvironment();
        // Without this rule the category's debug lines may be filtered out before they reach the
        // handler, and onlyTheLatestSearchIsShown would wait in vain for the line it counts.
        QLoggingCategory::setFilterRules(u"velmo.epg.debug=true"_s);
        previousHandler = qInstallMessageHandler(keepGuideLines);
    }

    void withoutASavedSignInItNeverSignsIn()
    {
        OpenScreen opened = open();
        QList<QNetworkAccessManager::Operation> requests;
        // Connected straight after open(), before the wait below turns the event loop in which the
        // replies finish, so that both listings are counted.
        connect(&opened.fixture->services.cookielessNetwork(), &QNetworkAccessManager::finished, this,
                [&](QNetworkReply *reply) { requests << reply->operation(); });
        QTRY_COMPARE(requests.size(), 2); // the first listings, refused
        // By now the missing sign-in has been read, or is read next to this reading.
        QCOMPARE(blockingWait(opened.fixture->services.appPreferences().loadDisplayConfig()), std::nullopt);
        // Compared again after the wait above: a third request, or one that is not a GET, would
        // show that the screen had tried to sign in after all.
        QCOMPARE(requests, QList<QNetworkAccessManager::Operation>(2, QNetworkAccessManager::GetOperation));
        QVERIFY(!opened.screen->signedIn());
        // Refused listings are not reported when there is no saved sign-in, and both lists keep
        // their "All" entry so that the filters are never empty.
        QCOMPARE(opened.screen->error(), QString());
        QCOMPARE(opened.screen->channelChoices(), QStringList{u"All Channels"_s});
        QCOMPARE(opened.screen->categories(), QStringList{u"All Categories"_s});
    }

    void aRefusedSignInIsTold()
    {
        OpenScreen opened = open(u"demo"_s, u"wrong-password"_s);
        // The sign-in runs in the background once the screen has its services, so the error is
        // waited for rather than read at once.
        QTRY_COMPARE(opened.screen->error(), u"Invalid configuration"_s);
        QVERIFY(!opened.screen->signedIn());
    }

    void signedInItListsChannelsAndCategories()
    {
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        QVERIFY(opened.screen->signedIn());
        QCOMPARE(opened.screen->error(), QString());
        const QStringList channels = opened.screen->channelChoices();
        QCOMPARE(channels.value(0), u"All Channels"_s);
        QVERIFY2(channels.contains(u"Demo News 24"_s), qPrintable(channels.join(u'|')));
        // contains() could not tell a name listed twice; the count does.
        QCOMPARE(channels.count(u"Demo Sports Arena"_s), 1);
        // The categories arrive separately from the channels that openSignedIn waits for. They are
        // in alphabetical order with "All Categories" sorted in among them, unlike "All Channels",
        // which leads its list.
        QTRY_COMPARE(opened.screen->categories(), (QStringList{u"Action"_s, u"All Categories"_s, u"Entertainment"_s,
                                                              u"Kids"_s, u"News"_s, u"Sports"_s}));
    }

    void eightyChannelsOfferTheFirstFortyNine()
    {
        OpenScreen opened = open(u"crowded"_s, u"demo-password"_s);
        // 80 channels and "All Channels" make 81 names. channelNames() holds them all, while
        // channelChoices() stops at 50: "All Channels" and the first 49.
        QTRY_COMPARE(opened.screen->channelNames().size(), 81);
        QStringList expected{u"All Channels"_s};
        for (int i = 1; i <= 49; ++i)
            expected << u"Guide Channel %1"_s.arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(opened.screen->channelChoices(), expected);
    }

    void programmesAreReadAsDocumented_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tvgName");
        QTest::addColumn<QString>("categoryName");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<int>("variantCount");
        QTest::addColumn<bool>("hasLogo");
        QTest::addColumn<QString>("description");
        QTest::newRow("four-digit time") << u"Evening News"_s << u"Demo News 24"_s << u"News"_s
                                         << day(0) + u" 20:30"_s << 2 << true
                                         << u"The day's headlines and the weather."_s;
        // A three-digit time is shown as it stands, 930, whereas four digits get their colon,
        // 20:30.
        QTest::newRow("three-digit time") << u"Morning Briefing"_s << u"Demo Headlines US"_s << u"News"_s
                                          << day(1) + u" 930"_s << 1 << true << QString();
        QTest::newRow("time with a colon") << u"Cup Final Live"_s << u"Demo Sports One"_s << u"Sports"_s
                                           << day(2) + u" 20:30"_s << 1 << true
                                           << u"The final, live from the arena."_s;
        // Without variants the tag reads "Unknown" and the stream list is empty, but the programme
        // is still listed.
        QTest::newRow("no variants") << u"Sports Roundup"_s << u"Demo Sports Two"_s << u"Unknown"_s
                                     << day(0) + u" 18:00"_s << 0 << true << u"The goals of the week."_s;
        QTest::newRow("no logo") << u"Cartoon Morning"_s << u"Demo Kids - UK"_s << u"Kids HD"_s
                                 << day(3) + u" 08:00"_s << 2 << false << u"Cartoons for the young."_s;
    }

    void programmesAreReadAsDocumented()
    {
        QFETCH(QString, title);
        QFETCH(QString, tvgName);
        QFETCH(QString, categoryName);
        QFETCH(QString, startText);
        QFETCH(int, variantCount);
        QFETCH(bool, hasLogo);
        QFETCH(QString, description);
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        // Attached while the model is still empty, so that it also checks the signals the model
        // sends as the results come in.
        QAbstractItemModelTester tester(screen.results());
        QVERIFY(search(screen, {}));
        QCOMPARE(screen.error(), QString());
        const int row = rowTitled(screen, title);
        QVERIFY2(row >= 0, qPrintable(titlesOf(screen.results()).join(u'|')));
        const QModelIndex index = screen.results()->index(row);
        QCOMPARE(index.data(EpgSearchResultsModel::TvgNameRole).toString(), tvgName);
        QCOMPARE(index.data(EpgSearchResultsModel::CategoryNameRole).toString(), categoryName);
        QCOMPARE(index.data(EpgSearchResultsModel::StartTextRole).toString(), startText);
        QCOMPARE(index.data(EpgSearchResultsModel::VariantCountRole).toInt(), variantCount);
        // The count shown and the streams offered have to agree, as the position in this list is
        // what the user chooses by.
        QCOMPARE(index.data(EpgSearchResultsModel::StreamsRole).toList().size(), variantCount);
        QCOMPARE(index.data(EpgSearchResultsModel::TvgLogoRole).toString().endsWith(u".png"_s), hasLogo);
        QCOMPARE(index.data(EpgSearchResultsModel::DescriptionRole).toString(), description);
        QVERIFY(!titlesOf(screen.results()).contains(u"News Archive"_s)); // before the search's dates
    }

    void theFiltersAndTheTrimmedText()
    {
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        QVERIFY(search(screen, u"  news "_s));
        // The spaces are trimmed and case is ignored. "Morning Briefing", tagged News, is not
        // found: the text is not matched against the tag.
        QCOMPARE(titlesOf(screen.results()), QStringList{u"Evening News"_s});
        screen.setCategory(u"Sports"_s); // choosing does not search
        QVERIFY(!screen.searching());
        QVERIFY(search(screen, {}));
        // "Sports Roundup" is found although its tag reads "Unknown", so this filter does not go
        // by the tag on the card.
        QCOMPARE(titlesOf(screen.results()), (QStringList{u"Cup Final Live"_s, u"Sports Roundup"_s}));
        // Both filters apply together: with "Sports" still chosen, the News programme of the
        // channel below would be left out.
        screen.setCategory(u"All Categories"_s);
        screen.setChannel(u"Demo Headlines US"_s);
        QVERIFY(search(screen, {}));
        QCOMPARE(titlesOf(screen.results()), QStringList{u"Morning Briefing"_s});
    }

    void aChosenStreamPlaysItsAddress_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stream");
        QTest::addColumn<QString>("name"); // empty: nothing is played
        QTest::addColumn<QString>("address");
        const QString portal = _portal->httpBaseUrl().toString();
        const QString media = _portal->httpsBaseUrl().toString() + u"/media/"_s;
        QTest::newRow("chlink") << u"Evening News"_s << 0 << u"Evening News - News"_s
                                << portal + u"/live/news-24.m3u8"_s;
        // This variant carries both addresses, and chlink wins over stream_url.
        QTest::newRow("chlink before stream_url") << u"Cup Final Live"_s << 0 << u"Cup Final Live - Sports"_s
                                                  << portal + u"/live/sports-one.m3u8"_s;
        QTest::newRow("stream_url only") << u"Evening News"_s << 1 << u"Evening News - News Replay"_s
                                         << media + DemoCatalog::filmPlainMp4();
        // The name is the title, " - " and the variant's label; "Stream" stands in for a missing
        // label.
        QTest::newRow("no label") << u"Cartoon Morning"_s << 1 << u"Cartoon Morning - Stream"_s
                                  << media + DemoCatalog::filmWithTracksMp4();
        QTest::newRow("no address") << u"Cartoon Morning"_s << 0 << QString() << QString();
        // "Evening News" has two streams, 0 and 1, so 2 is the first position past the end.
        QTest::newRow("no such stream") << u"Evening News"_s << 2 << QString() << QString();
    }

    void aChosenStreamPlaysItsAddress()
    {
        QFETCH(QString, title);
        QFETCH(int, stream);
        QFETCH(QString, name);
        QFETCH(QString, address);
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        QVERIFY(search(screen, {}));
        QSignalSpy played(&screen, &EpgSearchScreen::playRequested);
        // The signal is sent from within the call, so the spy is read below without waiting.
        screen.playStream(rowTitled(screen, title), stream);
        if (name.isEmpty()) {
            QCOMPARE(played.count(), 0);
            return;
        }
        QCOMPARE(played.count(), 1);
        QCOMPARE(played.at(0).at(0).toString(), name);
        QCOMPARE(played.at(0).at(1).toString(), address);
    }

    // An older search answered after a newer one: its answer is dropped.
    void onlyTheLatestSearchIsShown()
    {
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        portalSwitch(u"/epgsearch2/test/hold"_s);
        // Other tests may have logged dropped answers too; only those from here on are to be
        // counted.
        guideLog.clear();
        screen.setSearchText(u"!held"_s);
        // Called directly because search() would wait for the answer that the portal is holding
        // back.
        screen.performSearch();
        QVERIFY(search(screen, u"news"_s));
        QCOMPARE(titlesOf(screen.results()), QStringList{u"Evening News"_s});
        portalSwitch(u"/epgsearch2/test/release"_s);
        // A dropped answer changes nothing on the screen, so the log line is the only sign that it
        // has arrived. Checking the titles before it would prove nothing.
        QTRY_VERIFY(guideLog.filter(u"Dropped the answer to search"_s).size() == 1);
        QCOMPARE(titlesOf(screen.results()), QStringList{u"Evening News"_s});
        QVERIFY(!screen.searching());
    }

    void aFailedSearchShowsItsErrorAndNoResults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // ending in "…": its beginning
        // The demo portal takes these search texts as orders to fail in the way the row names.
        QTest::newRow("server error") << u"!fail"_s << u"Search error: …"_s;
        QTest::newRow("not JSON") << u"!malformed"_s << u"Invalid response format"_s;
    }

    void aFailedSearchShowsItsErrorAndNoResults()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        // One result is on the screen first, so the empty list further down shows that the failure
        // removed it.
        QVERIFY(search(screen, u"news"_s));
        QCOMPARE(screen.results()->rowCount(), 1);
        QVERIFY(search(screen, text));
        QVERIFY2(readsAs(screen.error(), error), qPrintable(screen.error()));
        QCOMPARE(screen.results()->rowCount(), 0);
        QVERIFY(screen.signedIn());
        // Only an ended sign-in offers a new one; after other failures the user simply searches
        // again.
        QVERIFY(!screen.canSignInAgain());
        QVERIFY(search(screen, u"news"_s)); // the next search clears the error
        QCOMPARE(screen.error(), QString());
    }

    void anEndedSignInCanBeRenewed()
    {
        OpenScreen opened = openSignedIn();
        QVERIFY(opened.screen);
        EpgSearchScreen &screen = *opened.screen;
        QVERIFY(search(screen, u"!expire"_s));
        QCOMPARE(screen.error(), u"Session expired. Please refresh."_s);
        QVERIFY(screen.canSignInAgain());
        QCOMPARE(screen.results()->rowCount(), 0);

        screen.signInAgain();
        QVERIFY(!screen.canSignInAgain());
        // Read before the event loop turns, while the new sign-in is still under way.
        QVERIFY(!screen.signedIn()); // until the new sign-in is through
        QTRY_VERIFY(screen.signedIn());
        QCOMPARE(screen.error(), QString());
        // A search that works again shows that the renewed sign-in is accepted by the portal, not
        // merely noted by the screen.
        QVERIFY(search(screen, u"news"_s));
        QCOMPARE(screen.error(), QString());
        QCOMPARE(titlesOf(screen.results()), QStringList{u"Evening News"_s});
    }
};

QTEST_MAIN(TestEpgSearchScreen)
#include "tst_epg_search_screen.moc"
