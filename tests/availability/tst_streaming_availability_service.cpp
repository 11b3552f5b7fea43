// The availability service against canned answers of TMDB and the availability search: the title,
// the search by it with its query and headers, the show picked among the answer's forms, the
// trailer fetched from TMDB when the answer has none, and every way to find nothing (no title, a
// failed search, no show, a TMDB id that is no number) without raising and without a secret in the
// log.

#include "availability/streaming_availability_service.h"
#include "blocking_wait.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray json = "application/json";
const QString apiKey = u"k3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3yk3"_s;
const QString token = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJkZW1vIn0.c2lnbmF0dXJl"_s;

// The log while it is kept, to look for secrets in it.
QStringList logged;
void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

} // namespace

class TestStreamingAvailabilityService : public QObject
{
    Q_OBJECT

    QNetworkAccessManager _network;

    [[nodiscard]] static Settings settingsFor(const CannedHttpServer &server)
    {
        Settings settings;
        settings.streamingAvailabilityBaseUrl = server.base() + u"/sa"_s;
        settings.tmdbApiBaseUrl = server.base() + u"/3"_s;
        settings.rapidApiKey = apiKey;
        settings.tmdbReadAccessToken = token;
        return settings;
    }

private Q_SLOTS:
    void init()
    {
        logged.clear();
        QLoggingCategory::setFilterRules(u"velmo.availability.debug=true"_s);
        qInstallMessageHandler(keepLog);
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        // No log line holds the key or the token.
        for (const QString &line : std::as_const(logged))
            QVERIFY2(!line.contains(apiKey) && !line.contains(token), qPrintable(line));
    }

    void aFilmWithItsTrailerFromTmdb()
    {
        CannedHttpServer server;
        server.answerTarget("/3/movie/603/videos", 200, {{"Content-Type", json}},
                            "{\"results\": [{\"site\": \"YouTube\", \"key\": \"teaser1\", \"type\": \"Teaser\"},"
            " {\"site\": \"YouTube\", \"key\": \"trailer1\", \"type\": \"Trailer\"}]}");
        server.answerTarget("/3/movie/603", 200, {{"Content-Type", json}}, "{\"title\": \"The Matrix\"}");
        server.answerTarget("/sa/shows/search/title", 200, {{"Content-Type", json}},
                            "[{\"title\": \"The Matrix Reloaded\", \"tmdbId\": \"movie/604\"},"
            " {\"title\": \"The Matrix\", \"tmdbId\": \"movie/603\", \"streamingOptions\": {\"us\": []}}]");
        StreamingAvailabilityService service(settingsFor(server), _network);
        const std::optional<ShowStreamingInfo> info = blockingWait(service.getShowByTmdbId(u"603"_s, u"movie"_s));
        QVERIFY(info);
        QCOMPARE(info->title, u"The Matrix"_s);
        QCOMPARE(info->trailerUrl, u"https://www.youtube.com/watch?v=trailer1"_s);
        QCOMPARE(server.requests.size(), 3);
        const CannedHttpServer::Request &title = server.requests.at(0);
        QCOMPARE(title.target(), "/3/movie/603"_ba);
        QCOMPARE(title.header("authorization"), "Bearer " + token.toUtf8());
        QVERIFY(!title.hasHeader("x-rapidapi-key"));
        const CannedHttpServer::Request &search = server.requests.at(1);
        QCOMPARE(search.target(), "/sa/shows/search/title?title=The%20Matrix&country=us&show_type=movie&output_language=en"_ba);
        QCOMPARE(search.header("x-rapidapi-key"), apiKey.toUtf8());
        QCOMPARE(search.header("x-rapidapi-host"), "127.0.0.1"_ba);
        QVERIFY(!search.hasHeader("authorization"));
    }

    // The answer's forms: an object with "shows", a single show; a series of another id form
    // falls back to the first show; "shows": null finds nothing.
    void theShowAmongTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("found"); // empty: nothing found
        QTest::newRow("shows") << "{\"shows\": [{\"title\": \"A\", \"tmdbId\": \"tv/9\"}, {\"title\": \"B\", \"tmdbId\": \"series/1399\"}]}"_ba << u"B"_s;
        QTest::newRow("a single show") << "{\"title\": \"Only\", \"trailers\": [{\"site\": \"youtube\", \"videoId\": \"v9\"}]}"_ba << u"Only"_s;
        QTest::newRow("another id form") << "[{\"title\": \"First\", \"tmdbId\": \"1399\"}, {\"title\": \"Second\"}]"_ba << u"First"_s;
        QTest::newRow("shows null") << "{\"shows\": null}"_ba << QString();
        QTest::newRow("no object first") << "[7, {\"title\": \"Later\"}]"_ba << QString();
        QTest::newRow("an offer that is no object") << "[{\"title\": \"Bad\", \"streamingOptions\": {\"us\": [\"x\"]}}]"_ba << QString();
        QTest::newRow("no JSON") << "<html>"_ba << QString();
    }
    void theShowAmongTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, found);
        CannedHttpServer server;
        server.answerTarget("/3/tv/1399/videos", 200, {{"Content-Type", json}}, "{\"results\": []}");
        server.answerTarget("/3/tv/1399", 200, {{"Content-Type", json}}, "{\"name\": \"Game of Thrones\"}");
        server.answerTarget("/sa/shows/search/title", 200, {{"Content-Type", json}}, answer);
        StreamingAvailabilityService service(settingsFor(server), _network);
        const std::optional<ShowStreamingInfo> info = blockingWait(service.getShowByTmdbId(u"1399"_s, u"Series"_s));
        QCOMPARE(info.has_value(), !found.isEmpty());
        if (info)
            QCOMPARE(info->title, found);
        QVERIFY(server.requests.at(1).target().contains("show_type=series"));
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("tmdbId");
        QTest::addColumn<int>("titleStatus");
        QTest::addColumn<int>("searchStatus");
        QTest::addColumn<int>("requests");
        QTest::newRow("TMDB refuses the token") << u"603"_s << 401 << 200 << 1;
        QTest::newRow("the search fails") << u"603"_s << 200 << 500 << 2;
        QTest::newRow("the search knows no such show") << u"603"_s << 200 << 404 << 2;
        // Data steers no request that carries the token.
        QTest::newRow("an id that is no number") << u"603/../../account"_s << 200 << 200 << 0;
        QTest::newRow("an empty id") << QString() << 200 << 200 << 0;
    }
    void nothingFound()
    {
        QFETCH(QString, tmdbId);
        QFETCH(int, titleStatus);
        QFETCH(int, searchStatus);
        QFETCH(int, requests);
        CannedHttpServer server;
        server.answerTarget("/3/", titleStatus, {{"Content-Type", json}}, "{\"title\": \"The Matrix\"}");
        server.answerTarget("/sa/", searchStatus, {{"Content-Type", json}}, "[{\"title\": \"The Matrix\"}]");
        StreamingAvailabilityService service(settingsFor(server), _network);
        QCOMPARE(blockingWait(service.getShowByTmdbId(tmdbId, u"movie"_s)).has_value(), false);
        QCOMPARE(server.requests.size(), requests);
    }
};

QTEST_GUILESS_MAIN(TestStreamingAvailabilityService)
#include "tst_streaming_availability_service.moc"
