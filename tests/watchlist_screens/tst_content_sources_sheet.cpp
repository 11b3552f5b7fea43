// The content sources sheet over a small playlist that a loopback server serves at a portal user's
// address: which entries are found for a watchlist title (names exactly or without letter case,
// with or without the year in parentheses; the type's groups first, then every group; never avi,
// wmv, flv, divx, xvid or srt), the only match played at once, the rows, the errors, and a sheet
// closed before its playlist arrives. The user's password reaches neither an error nor the log.

#include "content_sources_sheet.h"
#include "http_client.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Part of each user address below. The tests search errors and log messages for it, so it must not
// occur in anything that may rightly be logged.
const QString password = u"s3cret-pw"_s;

// Written line by line: moc reads a raw string of playlist lines as directives.
const QByteArray playlist =
    "#EXTM3U\n"
    "#EXTINF:-1 group-title=\"Movies\",heat\n"
    "http://media.invalid/films/heat.mp4\n"
    "#EXTINF:-1 group-title=\"Series\",Heat\n"
    "http://media.invalid/series/heat.mp4\n"
    "#EXTINF:-1 group-title=\"Movies\",Arrival\n"
    "http://media.invalid/films/Arrival.AVI\n"
    "#EXTINF:-1 group-title=\"Movie\",arrival\n"
    "http://media.invalid/play?name=Arrival.2016.xvid\n"
    "#EXTINF:-1 group-title=\"Extras\",Arrival\n"
    "http://media.invalid/subs/arrival.srt\n"
    "#EXTINF:-1 group-title=\"ALL On Demand\",Dune\n"
    "http://media.invalid/od/dune.mkv\n"
    "#EXTINF:-1,DUNE\n"
    "http://media.invalid/od/dune-2.mp4\n"
    "#EXTINF:-1 group-title=\"Movies\",Dune Part Two\n"
    "http://media.invalid/films/dune-part-two.mp4\n"
    "#EXTINF:-1 group-title=\"TV Series\" tvg-logo=\"http://media.invalid/dark.png\",Dark\n"
    "http://media.invalid/play?name=Dark.S01E01.1080p.1.2GB.mp4\n"
    "#EXTINF:-1 group-title=\"tv\",dark\n"
    "http://media.invalid/tv/dark-s01e01-720p.mkv\n"
    "#EXTINF:-1 group-title=\"Movies\",Dark\n"
    "http://media.invalid/films/dark.mp4\n"
    "#EXTINF:-1 group-title=\"Movies\",Solaris\n"
    "http://media.invalid/films/solaris\n";

// Every message written while a test runs.
QStringList logged;
// Qt's handler from before keepLog, kept to pass messages on and to be put back at the end.
QtMessageHandler previousHandler = nullptr;

// Stands in as Qt's message handler. It notes each message and then passes it on, so the test's
// usual output goes on as before.
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logged << message;
    previousHandler(type, context, message);
}

// Only the title and the type steer the search in these tests; the id is the same for every item.
LocalWatchlistItem itemOf(const QString &title, const QString &type)
{
    LocalWatchlistItem item;
    item.titleId = 1;
    item.title = title;
    item.type = type;
    return item;
}

// Values come in row order, so comparing them also checks how the rows are sorted.
QStringList column(const QAbstractItemModel *model, int role)
{
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, 0).data(role).toString();
    return values;
}

} // namespace

class TestContentSourcesSheet : public QObject
{
    Q_OBJECT

    Settings _settings;
    QNetworkAccessManager _network;
    CannedHttpServer _server;

    // Long time-outs: a transfer that ends early was cancelled.
    HttpClient client()
    {
        HttpClient::Options options;
        options.connectTimeout = std::chrono::minutes(1);
        options.receiveTimeout = std::chrono::minutes(1);
        return HttpClient(_network, options);
    }
    QString userPlaylist(const QString &user = u"sheet-user"_s) const
    {
        // The portal's form of a user address is /u/, the user, then the password as the last
        // part, which is the part that has to be masked.
        return _server.base() + u"/u/"_s + user + u'/' + password;
    }

    std::unique_ptr<ContentSourcesSheet> sheetFor(const QString &title, const QString &type,
                                                  std::optional<QString> url)
    {
        auto sheet = std::make_unique<ContentSourcesSheet>(_settings, client(), itemOf(title, type), std::move(url));
        // The tester watches the row model and fails the test if its signals and its rows
        // disagree. The sheet is its parent and deletes it.
        new QAbstractItemModelTester(sheet->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     sheet.get());
        return sheet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Several tests look for debug messages of these categories, so they are switched on by
        // rule and do not depend on the surroundings.
        QLoggingCategory::setFilterRules(u"velmo.watchlist.*.debug=true"_s);
        previousHandler = qInstallMessageHandler(keepLog);
        // Any address gets the playlist, except those of broken-user, which get a 500.
        _server.answerWith(200, {{"Content-Type", "audio/x-mpegurl"}}, playlist);
        _server.answerTarget("/u/broken-user/", 500);
    }
    // The old handler comes back while the list of messages still exists; a message at program
    // exit would otherwise reach keepLog after its list is gone.
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    // Emptied before each row of a table too, so what a case finds in the log is its own.
    void init() { logged.clear(); }

    void findsTheSources_data()
    {
        // "listed" holds the addresses of the rows, "played" the address started without a choice,
        // and "searchedEverything" whether the search was repeated without the group filter.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("played");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("searchedEverything");
        const QString media = u"http://media.invalid/"_s;
        // "Heat (1995)" matches "heat" once the year is dropped. The "Heat" under Series is not
        // considered, because the movie groups already gave a match; being the only one, it plays
        // and no row is listed.
        QTest::newRow("the bare title in lower case, in Movies")
            << u"Heat (1995)"_s << u"movie"_s << QStringList() << media + u"films/heat.mp4"_s << QString() << false;
        // The three entries fall out by their endings: .AVI in capitals, .xvid inside the query,
        // and .srt. The second search over every group finds nothing more.
        QTest::newRow("only avi, xvid and srt") << u"Arrival"_s << u"movie"_s << QStringList() << QString()
                                                << u"No streams found for \"Arrival\""_s << true;
        // "Dune Part Two" is in Movies but is no match, since the whole name must agree. With
        // nothing found there, the second search finds one entry in another group and one in none.
        QTest::newRow("outside the movie groups, or in none")
            << u"Dune"_s << u"movie"_s << QStringList{media + u"od/dune.mkv"_s, media + u"od/dune-2.mp4"_s}
            << QString() << QString() << true;
        // Both "TV Series" and "tv" count as groups for a series; the film called Dark in Movies
        // stays out.
        QTest::newRow("a series in its TV groups")
            << u"Dark"_s << u"series"_s
            << QStringList{media + u"play?name=Dark.S01E01.1080p.1.2GB.mp4"_s, media + u"tv/dark-s01e01-720p.mkv"_s}
            << QString() << QString() << false;
        // Without a type there is no group filter to begin with, so all three are found in the
        // first search and no second one is logged.
        QTest::newRow("no type: every group")
            << u"Dark"_s << QString()
            << QStringList{media + u"play?name=Dark.S01E01.1080p.1.2GB.mp4"_s, media + u"tv/dark-s01e01-720p.mkv"_s,
                           media + u"films/dark.mp4"_s}
            << QString() << QString() << false;
        // Only the named endings are refused, so an address with no ending at all is still played.
        QTest::newRow("an address without an extension")
            << u"Solaris (1972)"_s << u"movie"_s << QStringList() << media + u"films/solaris"_s << QString() << false;
        QTest::newRow("nothing of that name") << u"Heat 2"_s << u"movie"_s << QStringList() << QString()
                                              << u"No streams found for \"Heat 2\""_s << true;
    }
    void findsTheSources()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QStringList, listed);
        QFETCH(QString, played);
        QFETCH(QString, error);
        QFETCH(bool, searchedEverything);
        const auto sheet = sheetFor(title, type, userPlaylist());
        // The spy must be in place before the sheet opens, since an only match is played without
        // further action.
        QSignalSpy plays(sheet.get(), &ContentSourcesSheet::playRequested);
        sheet->open();
        // Opening starts the download and returns at once; the result can arrive only when the
        // event loop runs, in the wait below.
        QVERIFY(sheet->loading());
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->loading(), 20000);
        QCOMPARE(sheet->errorMessage(), error);
        QCOMPARE(column(sheet->rows(), ContentSourceRowsModel::UrlRole), listed);
        QCOMPARE(plays.count(), played.isEmpty() ? 0 : 1);
        if (!played.isEmpty())
            QCOMPARE(plays.at(0).at(2).toString(), played);
        // The list is searched for the whole message, not for a part of it, so the wording here
        // has to be exact.
        QCOMPARE(logged.contains(u"No exact matches in group. Trying without group filter..."_s), searchedEverything);
        // All 12 entries of the playlist are read, whatever their group or ending; the choice
        // among them comes afterwards.
        QVERIFY(logged.contains(u"Loaded 12 items from playlist"_s));
    }

    // A row shows the quality, the size and the name its address carries; choosing it plays its
    // entry, and a row without an address only says so.
    void rowsAndChoosingOne()
    {
        const auto sheet = sheetFor(u"Dark"_s, u"series"_s, userPlaylist());
        sheet->open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->loading(), 20000);
        const ContentSourceRowsModel *rows = sheet->rows();
        // 1080p in the address gives FHD and 720p gives HD.
        QCOMPARE(column(rows, ContentSourceRowsModel::QualityRole), (QStringList{u"FHD"_s, u"HD"_s}));
        QCOMPARE(column(rows, ContentSourceRowsModel::FileSizeRole), (QStringList{u"1.2GB"_s, QString()}));
        // The name comes from the "name" value in the query. The second address has none, and its
        // file name is not used in its place.
        QCOMPARE(column(rows, ContentSourceRowsModel::UrlNameRole),
                 (QStringList{u"Dark.S01E01.1080p.1.2GB.mp4"_s, QString()}));

        QSignalSpy plays(sheet.get(), &ContentSourcesSheet::playRequested);
        sheet->openSource(0);
        QCOMPARE(plays.count(), 1);
        QCOMPARE(plays.at(0).at(0).toString(), u"Dark"_s);
        // The logo is the entry's tvg-logo, handed on between its name and its address.
        QCOMPARE(plays.at(0).at(1).toString(), u"http://media.invalid/dark.png"_s);
        // The rows are 0 and 1, so 2 lies past the end: nothing more is played, and the notice
        // tells why.
        sheet->openSource(2);
        QCOMPARE(plays.count(), 1);
        QCOMPARE(sheet->notice()->text(), u"Source URL not available"_s);
    }

    void withoutASignIn()
    {
        // The server is shared by all the tests, so the count from before is needed to show that
        // this sheet sent no request.
        const qsizetype requests = _server.requests.size();
        const auto sheet = sheetFor(u"Heat"_s, u"movie"_s, std::nullopt);
        sheet->open();
        // Without an address the sheet ends at once with its error, so there is nothing to wait
        // for.
        QVERIFY(!sheet->loading());
        QCOMPARE(sheet->errorMessage(), u"Content access not configured"_s);
        QCOMPARE(_server.requests.size(), requests);
    }

    // However the playlist fails, the error and the log name the address without the password.
    void aFailedDownloadKeepsThePasswordOut_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("masked");
        QTest::newRow("the portal fails") << userPlaylist(u"broken-user"_s)
                                          << _server.base() + u"/u/broken-user/****"_s;
        // Listening for a moment finds a free port, and closing it again leaves nobody there. The
        // port is read before the closing, as a closed server reports 0.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QString nobody = u"http://127.0.0.1:%1"_s.arg(closed.serverPort());
        closed.close();
        QTest::newRow("nobody answers") << nobody + u"/u/sheet-user/"_s + password
                                        << nobody + u"/u/sheet-user/****"_s;
    }
    void aFailedDownloadKeepsThePasswordOut()
    {
        QFETCH(QString, url);
        QFETCH(QString, masked);
        const auto sheet = sheetFor(u"Heat"_s, u"movie"_s, url);
        sheet->open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->loading(), 20000);
        // Only the opening words are fixed; what follows depends on how the download failed.
        QVERIFY2(sheet->errorMessage().startsWith(u"Failed to load streams: "_s), qPrintable(sheet->errorMessage()));
        QVERIFY(!sheet->errorMessage().contains(password));
        QVERIFY(!sheet->errorMessage().contains(u"Exception: "_s));
        QVERIFY(logged.contains(u"Loading sources for title: Heat, playlistInput: "_s + masked));
        QVERIFY(logged.filter(u"Exception loading sources:"_s).size() == 1);
        // The handler gathers messages of every category, so this covers the network layer's
        // messages as well as the sheet's.
        QCOMPARE(logged.filter(password), QStringList());
        QCOMPARE(sheet->rows()->rowCount(), 0);
    }

    // Closed before the playlist is searched: the download stops (the server here never answers,
    // and the time-outs are long), and nothing of it shows or plays, however it ended.
    void closingDropsWhatArrives_data()
    {
        QTest::addColumn<bool>("serverAnswers");
        QTest::newRow("a server that never answers") << false;
        QTest::newRow("a playlist with the only match") << true;
    }
    void closingDropsWhatArrives()
    {
        QFETCH(bool, serverAnswers);
        // It takes connections but sends nothing, so a download from it ends only by a time-out or
        // by being cancelled.
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        const QString silentUrl = u"http://127.0.0.1:%1/u/sheet-user/%2"_s.arg(silent.serverPort()).arg(password);
        const QString url = serverAnswers ? userPlaylist() : silentUrl;
        // The playlist holds Solaris just once, so a search that still ran would play it and show
        // up in the spy.
        const auto sheet = sheetFor(u"Solaris"_s, u"movie"_s, url);
        QSignalSpy plays(sheet.get(), &ContentSourcesSheet::playRequested);
        QSignalSpy closings(sheet.get(), &ContentSourcesSheet::closed);
        sheet->open();
        QVERIFY(sheet->loading());
        // The event loop has not run since the opening, so no part of the playlist can have
        // arrived. The second call must not announce the closing again.
        sheet->close();
        sheet->close();
        QCOMPARE(closings.count(), 1);
        // This waits for five seconds by default, far less than the client's one minute, so with
        // the silent server only a cancelled download can end in time.
        QTRY_VERIFY(!sheet->loading());
        QCOMPARE(plays.count(), 0);
        // A download stopped by closing is not reported as a failure.
        QCOMPARE(sheet->errorMessage(), QString());
        QCOMPARE(sheet->rows()->rowCount(), 0);
    }
};

// Runs with an event loop but without a graphical interface; the sheet and its rows are tested as
// plain objects.
QTEST_GUILESS_MAIN(TestContentSourcesSheet)
#include "tst_content_sources_sheet.moc"
