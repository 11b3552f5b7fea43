// The demo portal's fakes of the catalog screens' remote parties (the catalog API, the banners,
// the actor search, TMDB and its images, the availability search), in-process over HTTPS at the
// base URLs of the player's environment: the shape of their answers, their access checks, their
// faults, their pictures, and secrets that never show.

#include "tests/support/demo_portal_fixture.h"
#include "tools/demo_portal/demo_portal.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Sends requests over TLS to a demo portal running inside the test process and checks its answers,
// mostly table row by table row. initTestCase has to run first, since it starts the portal and
// fills the placeholders and secrets the tests read. Addresses, headers and expected values are
// written with names such as {catalog}, which filled replaces just before use. send starts a
// request, fetch waits for its end and fetchJson parses its body. The last test also runs the
// portal as a separate process and compares its secrets with those of the one inside.
constexpr int replyWaitMs = 15'000;

// {catalog} is joined to "api" without a slash, so that base has to end in one; {tmdb}, {images},
// {availability} and {portal} are followed by a slash in the addresses here.
const QString catalogQuery = u"{catalog}api?option=com_jsonapi&format=json&version=v2&digest={digest}"_s;
const QString listQuery = catalogQuery + u"&without_files=1&user=demo&cast_format=new"_s;
const QString actorQuery = catalogQuery + u"&task=actorlist&username=demo&page=1&per_page=20&name="_s;
const QString searchPath = u"{availability}/shows/search/title?country=us&output_language=en"_s;
const QStringList tmdbHeaders{u"Authorization: Bearer {token}"_s};
const QStringList rapidHeaders{u"X-RapidAPI-Key: {key}"_s, u"X-RapidAPI-Host: 127.0.0.1"_s};

// Gives 0 when no HTTP status arrived, as after a failed TLS handshake or a wait that ran out, so
// comparing with a real status fails in those cases too.
int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The value at a path such as "data/0/title" ("#" is the size of an array) in compact JSON:
// "\"text\"", 12, null; "undefined" where nothing is.
QString valueAt(const QJsonDocument &document, const QString &path)
{
    // A document's root is either an array or an object, and both are needed:
    // "0/actor_movies_list/#" starts in an array, "data/0/title" in an object.
    QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        // A step that leads nowhere does not stop the walk: an index past the end or a missing key
        // gives undefined, and any further step on undefined stays undefined. A step into an array
        // that is no number counts as index 0, because toInt gives 0 for it.
        if (step == u"#")
            value = value.isArray() ? QJsonValue(value.toArray().size()) : QJsonValue(QJsonValue::Undefined);
        else if (value.isArray())
            value = value.toArray().at(step.toInt());
        else
            value = value.toObject().value(step);
    }
    // This has to come before the wrapping below, since a QJsonArray stores an undefined value as
    // null and a missing key would then look like an explicit null.
    if (value.isUndefined())
        return u"undefined"_s;
    // QJsonDocument writes only arrays and objects, so a single value is put into an array of one
    // and the brackets are cut off again: ["106"] becomes "106" with its quotes, [101] becomes
    // 101. The quotes let the checks tell a text from a number.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.sliced(1, wrapped.size() - 2));
}

} // namespace

class TestDemoPortalRemotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void faults_data();
    void faults();
    void linkedPicturesArePngs();
    void pictureSizes_data();
    void pictureSizes();
    void aPictureKnownToTheClientIsNotSentAgain();
    void secretsStayOutOfWhatThePortalPrints();

private:
    // The text with {catalog}, {digest}, ... replaced by the player environment's values.
    [[nodiscard]] QString filled(QString text) const;
    // Returns at once with the request under way. The caller owns the reply, and destroying it
    // ends a request that is still running.
    std::unique_ptr<QNetworkReply> send(const QString &url, const QStringList &headers = {},
                                        const QByteArray &ifNoneMatch = {});
    // Returns after the reply has finished or replyWaitMs has passed, so a caller must check
    // isFinished or the status before trusting the content.
    std::unique_ptr<QNetworkReply> fetch(const QString &url, const QStringList &headers = {},
                                         const QByteArray &ifNoneMatch = {});
    // Gives a null document when the body is not JSON; lookups in it come out undefined instead of
    // crashing, so the caller's own checks have to notice.
    [[nodiscard]] QJsonDocument fetchJson(const QString &url, const QStringList &headers = {});

    // Declared before _portal and therefore destroyed after it, so the directory outlives the
    // portal that was started on it.
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    // Maps a name with its braces, such as "{digest}", to the text that replaces it.
    QHash<QString, QString> _placeholders;
    QHash<QString, QString> _secrets; // by variable
    QNetworkAccessManager _network;
};

void TestDemoPortalRemotes::initTestCase()
{
    // Every check here guards the lines after it: on a failure the method returns at once and Qt
    // Test skips the test functions, which could not work without a portal.
    QString error;
    _portal = DemoPortalFixture::start(_dataDir.path(), &error, false);
    QVERIFY2(_portal, qPrintable(error));
    QHash<QString, QString> environment;
    for (const auto &[name, value] : _portal->playerEnvironment()) {
        environment.insert(name, value);
        if (DemoPortal::holdsSecret(name))
            _secrets.insert(name, value);
    }
    // The last test looks up three variables by name and requires a well-formed value for each, so
    // with this count those three are exactly the secrets the portal declares.
    QCOMPARE(_secrets.size(), 3);
    // {portal} and {authority} name the same server in two ways; the second lacks the scheme and
    // serves picture addresses that begin with "//".
    _placeholders = {
        {u"{portal}"_s, environment.value(u"VELMO_PORTAL_HTTPS_BASE"_s)},
        {u"{authority}"_s, _portal->httpsBaseUrl().authority()},
        {u"{media}"_s, environment.value(u"VELMO_MEDIA_BASE_URL"_s)},
        {u"{catalog}"_s, environment.value(u"VELMO_CATALOG_API_BASE_URL"_s)},
        {u"{digest}"_s, environment.value(u"VELMO_CATALOG_API_DIGEST"_s)},
        {u"{tmdb}"_s, environment.value(u"VELMO_TMDB_API_BASE_URL"_s)},
        {u"{images}"_s, environment.value(u"VELMO_TMDB_IMAGE_BASE_URL"_s)},
        {u"{token}"_s, environment.value(u"VELMO_TMDB_READ_ACCESS_TOKEN"_s)},
        {u"{availability}"_s, environment.value(u"VELMO_STREAMING_AVAILABILITY_BASE_URL"_s)},
        {u"{key}"_s, environment.value(u"VELMO_RAPID_API_KEY"_s)},
    };
    // An empty value would turn an address into a relative one or a header into a blank one, and
    // the rows would then fail far from the cause.
    for (const QString &value : std::as_const(_placeholders))
        QVERIFY(!value.isEmpty());
}

QString TestDemoPortalRemotes::filled(QString text) const
{
    // A QHash has no fixed order, so the result is only reliable while no value contains the name
    // of another placeholder.
    for (auto placeholder = _placeholders.cbegin(); placeholder != _placeholders.cend(); ++placeholder)
        text.replace(placeholder.key(), placeholder.value());
    return text;
}

std::unique_ptr<QNetworkReply> TestDemoPortalRemotes::send(const QString &url, const QStringList &headers,
                                                           const QByteArray &ifNoneMatch)
{
    // The portal's own CA certificate is added to the default ones for this request alone, so the
    // certificate is still verified rather than TLS errors being ignored.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(_portal->caCertificatePath()));
    QNetworkRequest request(QUrl(filled(url)));
    request.setSslConfiguration(tls);
    for (const QString &header : headers) {
        // Placeholders are filled before the split at the first colon, so a value may hold further
        // colons. A header text without a colon is not allowed: the index would be -1 and
        // first(-1) is out of range.
        const QString line = filled(header);
        const qsizetype colon = line.indexOf(u':');
        request.setRawHeader(line.first(colon).toUtf8(), line.sliced(colon + 1).trimmed().toUtf8());
    }
    // An empty tag means the header is left out, which makes the request an unconditional one.
    if (!ifNoneMatch.isEmpty())
        request.setRawHeader("If-None-Match", ifNoneMatch);
    return std::unique_ptr<QNetworkReply>(_network.get(request));
}

std::unique_ptr<QNetworkReply> TestDemoPortalRemotes::fetch(const QString &url, const QStringList &headers,
                                                            const QByteArray &ifNoneMatch)
{
    auto reply = send(url, headers, ifNoneMatch);
    // The spy is set up before any event loop runs, so it cannot miss the signal. A reply that has
    // already finished would not send it again, and waiting for it would use up the whole limit.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(replyWaitMs);
    return reply;
}

QJsonDocument TestDemoPortalRemotes::fetchJson(const QString &url, const QStringList &headers)
{
    const auto reply = fetch(url, headers);
    return QJsonDocument::fromJson(reply->readAll());
}

void TestDemoPortalRemotes::answers_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("status");
    // A row without checks still demands the status, the JSON content type and a body that parses,
    // so refusals such as 400 and 403 must carry JSON too.
    QTest::addColumn<QStringList>("checks"); // "path=compact JSON", see valueAt

    // The row's texts are stored with their placeholders; answers fills them when the row runs.
    const auto row = [](const char *name, const QString &url, const QStringList &headers, int status,
                        const QStringList &checks = {}) {
        QTest::newRow(name) << url << headers << status << checks;
    };

    // The catalog API: lists, filters, the long shelves, the actor search's four shapes.
    row("films, newest first", listQuery + u"&task=movies&page=1&per_page=20&sort=added,DESC"_s, {}, 200,
        {u"data/#=7"_s, u"data/0/title=\"The Broken Mirror\""_s, u"data/0/year=null"_s,
         u"data/0/tmdb_id=\"null\""_s, u"data/0/cover=undefined"_s, u"data/1/id=\"106\""_s,
         u"data/1/tmdb_id=\"900106\""_s, u"data/2/year=\"0\""_s, u"data/2/thumbnail=undefined"_s,
         u"data/6/id=101"_s, u"data/6/year=\"2023\""_s, u"data/6/tmdb_id=900101"_s, u"data/6/tmdb_rating=\"7.26\""_s,
         u"data/6/thumbnail=\"{portal}/media/art/poster/101.png\""_s, u"data/6/files/0/size=\"1468006400\""_s});
    // Without a sort the oldest film comes first, so page 2 with two a page holds the third and
    // fourth films added.
    row("films in the order added, a page of two", listQuery + u"&task=movies&page=2&per_page=2"_s, {}, 200,
        {u"data/#=2"_s, u"data/0/title=\"Demo Film Three\""_s, u"data/1/title=\"Demo Voyage\""_s});
    row("Tamil films", listQuery + u"&task=movies&page=1&per_page=20&language=55"_s, {}, 200,
        {u"data/#=1"_s, u"data/0/title=\"Demo Classic\""_s});
    row("films of a year: none without one", listQuery + u"&task=movies&page=1&per_page=20&year=2020"_s, {}, 200,
        {u"data/#=1"_s, u"data/0/title=\"The Slow Mirror\""_s});
    row("series of a category", listQuery + u"&task=series&page=1&per_page=20&category=35&sort=added,DESC"_s, {},
        200, {u"data/#=1"_s, u"data/0/title=\"Demo Show\""_s, u"data/0/year=2023"_s});
    // Page 50 of 20 covers entries 981 to 1000, so index 19 is film 1000. The next row asks for
    // page 51 and expects an empty list with status 200, not an error.
    row("the film shelf's last page", listQuery + u"&task=movies&page=50&per_page=20&category=202"_s, {}, 200,
        {u"data/#=20"_s, u"data/19/title=\"Shelf Film 1000\""_s, u"data/19/tmdb_id=undefined"_s});
    row("past the film shelf", listQuery + u"&task=movies&page=51&per_page=20&category=202"_s, {}, 200,
        {u"data/#=0"_s});
    // Page 25 of 40 ends at entry 1000, and with the newest first that last place belongs to show
    // 0001.
    row("the series shelf, newest first", listQuery + u"&task=series&page=25&per_page=40&category=82&sort=added,DESC"_s,
        {}, 200, {u"data/#=40"_s, u"data/39/title=\"Shelf Show 0001\""_s});
    row("an unknown sort", listQuery + u"&task=movies&page=1&per_page=20&sort=title"_s, {}, 400);
    row("no user", catalogQuery + u"&task=movies&page=1&per_page=20"_s, {}, 400);
    row("no page", listQuery + u"&task=movies&per_page=20"_s, {}, 400);
    row("an unknown task", listQuery + u"&task=music&page=1&per_page=20"_s, {}, 400);
    // Each known actor's answer nests the list differently: at the top level, under data, under
    // data/data or under data/items. The names of keys, the type of ids and the form of picture
    // addresses change as well, so a reader that handles just one shape fails on the others.
    row("a top-level actor list", actorQuery + u"Arjun%20Demo"_s, {}, 200,
        {u"#=1"_s, u"0/actor_movies_list/#=3"_s, u"0/actor_movies_list/0/movie_id=101"_s,
         u"0/actor_movies_list/0/movie_poster=\"{portal}/media/art/poster/101.png\""_s,
         u"0/actor_movies_list/0/release_date=\"2023-03-08\""_s, u"0/actor_movies_list/1/release_date=\"2024\""_s,
         u"0/actor_movies_list/2/movie_poster=undefined"_s});
    row("actors under data", actorQuery + u"Mira%20Demo"_s, {}, 200,
        {u"data/0/actorMoviesList/1/id=\"102\""_s, u"data/0/actorMoviesList/0/movie_poster=\"/art/poster/101.png\""_s});
    row("actors under data's data", actorQuery + u"Ravi%20Demo"_s, {}, 200,
        {u"data/data/0/actor_movies_list/0/id=\"102\""_s,
         u"data/data/0/actor_movies_list/0/thumbnail=\"{portal}/media/art/poster/102.png\""_s});
    row("actors under data's items", actorQuery + u"Lena%20Demo"_s, {}, 200,
        {u"data/items/0/actorMoviesList/0/movie_id=103"_s,
         u"data/items/0/actorMoviesList/0/thumbnail=\"art/poster/103.png\""_s});
    // No match is an empty array at the top level with status 200, not a 404.
    row("an unknown actor", actorQuery + u"Nobody"_s, {}, 200, {u"#=0"_s});

    // The digest, the bearer token and the RapidAPI headers.
    row("catalog without digest", u"{catalog}api?option=com_jsonapi&format=json&version=v2&task=movies&user=demo&page=1&per_page=20"_s,
        {}, 403);
    // The real digest with one character added must be refused, which a comparison of the
    // beginning alone would let through.
    row("catalog with another digest", QString(listQuery).replace(u"{digest}"_s, u"{digest}x"_s) + u"&task=movies&page=1&per_page=20"_s,
        {}, 403);
    row("actor search without digest", u"{catalog}api?option=com_jsonapi&format=json&version=v2&task=actorlist&username=demo&page=1&per_page=20&name=Arjun%20Demo"_s,
        {}, 403);
    row("TMDB without token", u"{tmdb}/movie/900101"_s, {}, 401);
    row("TMDB with another token", u"{tmdb}/movie/900101"_s, {u"Authorization: Bearer x{token}"_s}, 401);
    // The right token is not enough; the Bearer scheme in front of it is part of the check.
    row("TMDB with the token but not as bearer", u"{tmdb}/movie/900101"_s, {u"Authorization: {token}"_s}, 401);
    row("availability without headers", searchPath + u"&title=Demo&show_type=movie"_s, {}, 403);
    row("availability without host", searchPath + u"&title=Demo&show_type=movie"_s, {rapidHeaders.first()}, 403);
    row("availability with another key", searchPath + u"&title=Demo&show_type=movie"_s,
        {u"X-RapidAPI-Key: x{key}"_s, rapidHeaders.last()}, 403);
    row("availability for another host", searchPath + u"&title=Demo&show_type=movie"_s,
        {rapidHeaders.first(), u"X-RapidAPI-Host: localhost"_s}, 403);

    // Banners and stars.
    const QString banners = u"{portal}/kodi/web/continue_watchlist/"_s;
    // Picture addresses come in full, with a leading slash, as a bare file name, or not at all,
    // and ratings as a text, a number or "n/a".
    row("banner films", banners + u"latest_banner_movies.php"_s, {}, 200,
        {u"movies/#=8"_s, u"movies/0/poster_path=\"{images}/t/p/w500/poster-900104.png\""_s,
         u"movies/0/local_id=\"104\""_s, u"movies/0/vote_average=\"8.4\""_s,
         u"movies/1/poster_path=\"/poster-900101.png\""_s, u"movies/1/vote_average=7.2"_s,
         u"movies/1/tmdb_id=900101"_s, u"movies/1/release_date=\"2023-03-08\""_s,
         u"movies/2/backdrop_path=\"backdrop-900102.png\""_s, u"movies/3/backdrop_path=undefined"_s,
         u"movies/6/poster_path=undefined"_s, u"movies/6/vote_average=\"n/a\""_s, u"movies/7/title=\" \""_s});
    row("banner series", banners + u"latest_banner_series.php"_s, {}, 200,
        {u"series/#=1"_s, u"series/0/title=\"Demo Show\""_s, u"series/0/first_air_date=\"2023-03-08\""_s});
    row("banner episodes", banners + u"latest_banner_episode.php"_s, {}, 200,
        {u"series/0/next_episode/still_path=\"/still-900201-s01e04.png\""_s, u"series/0/rating=\"8.3\""_s,
         u"series/0/next_episode/episode_number=4"_s});
    // Two forms need care from a reader: an address that starts with "//" takes its scheme from
    // the page, and the text "null" means no picture although it is a string.
    row("actors", u"{portal}/kodi/actorsearch.php?gender=Actors&page=1&per_page=20"_s, {}, 200,
        {u"cast/#=3"_s, u"cast/0/name=\"Arjun Demo\""_s, u"cast/0/image_url=\"//{authority}/people/arjun.png\""_s,
         u"cast/1/image_url=\"people/ravi demo.png\""_s, u"cast/2/image_url=\"null\""_s});
    row("two actresses", u"{portal}/kodi/actorsearch.php?gender=Actress&page=1&per_page=2"_s, {}, 200,
        {u"cast/#=2"_s, u"cast/0/image_url=\"/people/mira.png\""_s, u"cast/1/image_url=\"{portal}/people/lena.png\""_s});
    row("stars, page 2", u"{portal}/kodi/actorsearch.php?gender=Actress&page=2&per_page=20"_s, {}, 200,
        {u"cast/#=0"_s});

    // TMDB.
    row("a TMDB film", u"{tmdb}/movie/900101"_s, tmdbHeaders, 200,
        {u"title=\"Demo Film One\""_s, u"poster_path=\"/poster-900101.png\""_s});
    // A series carries its title as name, and the row after this one shows that its id is not
    // found below /movie.
    row("a TMDB series", u"{tmdb}/tv/900201"_s, tmdbHeaders, 200, {u"name=\"Demo Show\""_s, u"title=undefined"_s});
    row("a series is no TMDB film", u"{tmdb}/movie/900201"_s, tmdbHeaders, 404);
    row("an unknown TMDB id", u"{tmdb}/tv/1"_s, tmdbHeaders, 404);
    // The trailer comes last, after an entry of another site and one of another type, so taking
    // the first result would pick the wrong video.
    row("a trailer among videos", u"{tmdb}/movie/900101/videos"_s, tmdbHeaders, 200,
        {u"results/#=3"_s, u"results/0/site=\"Vimeo\""_s, u"results/1/type=\"Featurette\""_s,
         u"results/2/site=\"YouTube\""_s, u"results/2/type=\"Trailer\""_s, u"results/2/key=\"Tr900101\""_s});
    row("only a teaser", u"{tmdb}/movie/900102/videos"_s, tmdbHeaders, 200,
        {u"results/#=1"_s, u"results/0/type=\"Teaser\""_s});
    row("no videos", u"{tmdb}/movie/900103/videos"_s, tmdbHeaders, 200, {u"results/#=0"_s});

    // The availability search's three answer forms.
    row("a film: an array, a decoy first", searchPath + u"&title=Demo%20Film%20One&show_type=movie"_s, rapidHeaders,
        200,
        {u"#=2"_s, u"0/tmdbId=\"movie/1400101\""_s, u"1/tmdbId=\"movie/900101\""_s, u"1/releaseYear=2023"_s,
         u"1/streamingOptions/us/#=4"_s, u"1/streamingOptions/us/0/type=\"rent\""_s,
         u"1/streamingOptions/us/0/price/amount=\"3.99\""_s, u"1/streamingOptions/us/1/price/amount=14.99"_s,
         u"1/streamingOptions/us/3/type=undefined"_s, u"1/streamingOptions/in/0/service/name=undefined"_s,
         u"1/streamingOptions/gb/0/link=\"{availability}/watch/freewave/900101\""_s, u"1/trailers=undefined"_s});
    row("a series: shows", searchPath + u"&title=demo%20show&show_type=series"_s, rapidHeaders, 200,
        {u"shows/#=2"_s, u"shows/1/tmdbId=\"series/900201\""_s, u"shows/1/firstAirYear=2023"_s});
    // The answer is the show itself, with neither an array nor a shows key around it, and it has
    // options for "in" but none for the "us" the query asks for.
    row("Demo Classic: a single show", searchPath + u"&title=Demo%20Classic&show_type=movie"_s, rapidHeaders, 200,
        {u"tmdbId=\"movie/900105\""_s, u"streamingOptions/in/#=2"_s, u"streamingOptions/us=undefined"_s});
    row("a show with its trailer", searchPath + u"&title=Demo%20Voyage&show_type=movie"_s, rapidHeaders, 200,
        {u"1/trailers/1/site=\"youtube\""_s, u"1/trailers/1/videoId=\"Sa900104\""_s});
    row("a film that streams nowhere", searchPath + u"&title=The%20Broken%20Mirror&show_type=movie"_s, rapidHeaders,
        200, {u"#=0"_s});
    row("no show type", searchPath + u"&title=Demo"_s, rapidHeaders, 400);
}

void TestDemoPortalRemotes::answers()
{
    QFETCH(QString, url);
    QFETCH(QStringList, headers);
    QFETCH(int, status);
    QFETCH(QStringList, checks);
    // The reply may come back unfinished after the time limit, which is why isFinished is checked
    // before anything is read.
    const auto reply = fetch(url, headers);
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(*reply), status);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"application/json"_s);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    for (const QString &check : checks) {
        // The split is at the first "=", so the expected value may contain more of them while a
        // path may not: "data/#=7" gives the path "data/#" and the value "7".
        const qsizetype equals = check.indexOf(u'=');
        QCOMPARE(valueAt(document, check.first(equals)), filled(check.sliced(equals + 1)));
    }
}

void TestDemoPortalRemotes::faults_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fault");
    // A request of each party, its base moved below "/test/{party}/FAULT" as a test points it.
    const QList<std::pair<const char *, QString>> parties{
        {"catalog", u"{portal}/test/catalog/FAULT/catalog/api?task=movies"_s},
        {"banners", u"{portal}/test/banners/FAULT/kodi/web/continue_watchlist/latest_banner_episode.php"_s},
        {"stars", u"{portal}/test/stars/FAULT/kodi/actorsearch.php?gender=Actors&page=1&per_page=20"_s},
        {"TMDB", u"{portal}/test/tmdb/FAULT/tmdb/3/tv/900201/videos"_s},
        {"TMDB images", u"{portal}/test/tmdb-images/FAULT/tmdb-images/t/p/w780/backdrop-900101.png"_s},
        {"availability", u"{portal}/test/streaming-availability/FAULT/streaming-availability/shows/search/title"_s},
    };
    for (const auto &[party, url] : parties) {
        // Six parties times four faults make 24 rows. "teapot" stands for a name that is no fault,
        // which has to end in a 404.
        for (const QString &fault : {u"fail"_s, u"malformed"_s, u"slow"_s, u"teapot"_s})
            QTest::addRow("%s, %s", party, qPrintable(fault)) << QString(url).replace(u"FAULT"_s, fault) << fault;
    }
}

void TestDemoPortalRemotes::faults()
{
    QFETCH(QString, url);
    QFETCH(QString, fault);
    if (fault == u"slow") {
        // Held without an answer, while the portal answers the requests after it.
        const auto held = send(url);
        const auto later = fetch(u"{portal}/kodi/actorsearch.php?gender=Actors&page=1&per_page=1"_s);
        QCOMPARE(statusOf(*later), 200);
        // Checked only after the later request has its answer, which shows that the held one
        // neither ended early nor blocked the portal.
        QVERIFY(!held->isFinished());
        held->abort();
        return;
    }
    const auto reply = fetch(url);
    QVERIFY(reply->isFinished());
    const QByteArray body = reply->readAll();
    if (fault == u"fail") {
        QCOMPARE(statusOf(*reply), 500);
        QVERIFY(QJsonDocument::fromJson(body).isObject());
    } else if (fault == u"malformed") {
        // The status says success, so a client notices this fault only by the content type or by
        // failing to parse the body.
        QCOMPARE(statusOf(*reply), 200);
        QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(u"text/html"_s));
        QVERIFY(QJsonDocument::fromJson(body).isNull());
    } else {
        QCOMPARE(statusOf(*reply), 404);
    }
}

// Every picture address the fakes hand out leads to a PNG image.
void TestDemoPortalRemotes::linkedPicturesArePngs()
{
    QStringList pictures;
    const QJsonDocument films = fetchJson(listQuery + u"&task=movies&page=1&per_page=20"_s);
    // A film may lack either picture, so only strings are collected; a null or missing key adds
    // nothing.
    for (const QJsonValue &film : films[u"data"_s].toArray()) {
        for (const QString &key : {u"thumbnail"_s, u"cover"_s})
            if (film[key].isString())
                pictures << film[key].toString();
    }
    const QJsonDocument actor = fetchJson(actorQuery + u"Lena%20Demo"_s);
    // This actor's thumbnails have no leading slash, as in "art/poster/103.png", so they are
    // appended straight to {media}, which has to end in one.
    for (const QJsonValue &film : actor[u"data"_s][u"items"_s][0][u"actorMoviesList"_s].toArray())
        pictures << filled(u"{media}"_s) + film[u"thumbnail"_s].toString();
    const QJsonDocument banners = fetchJson(u"{portal}/kodi/web/continue_watchlist/latest_banner_episode.php"_s);
    const QJsonValue next = banners[u"series"_s][0][u"next_episode"_s];
    // still_path begins with a slash and names no size, so the size directory goes in front, as
    // for the poster path further down.
    pictures << filled(u"{images}/t/p/w780"_s) + next[u"still_path"_s].toString();
    const QJsonDocument details = fetchJson(u"{tmdb}/movie/900102"_s, tmdbHeaders);
    pictures << filled(u"{images}/t/p/w500"_s) + details[u"poster_path"_s].toString();
    const QJsonDocument show = fetchJson(searchPath + u"&title=Demo%20Film%20Two&show_type=movie"_s, rapidHeaders);
    pictures << show[1][u"imageSet"_s][u"verticalPoster"_s][u"w480"_s].toString()
             << show[1][u"streamingOptions"_s][u"us"_s][0][u"service"_s][u"imageSet"_s][u"lightThemeImage"_s].toString();
    const QUrl portal(filled(u"{portal}/"_s));
    for (const QString &gender : {u"Actors"_s, u"Actress"_s}) {
        const QJsonDocument stars = fetchJson(u"{portal}/kodi/actorsearch.php?page=1&per_page=20&gender="_s + gender);
        for (const QJsonValue &star : stars[u"cast"_s].toArray()) {
            const QString image = star[u"image_url"_s].toString();
            // Resolving against the portal's root handles all the forms: "//host/people/x.png"
            // gains https, "/people/x.png" the host, "people/x.png" both, and a full address stays
            // as it is.
            if (!image.isEmpty() && image != u"null")
                pictures << portal.resolved(QUrl(image)).toString();
        }
    }
    // Without this count, an answer that lost some of its links would shorten the list and the
    // loop below would still pass. The sum is 21, and a change to the fakes' films or stars has to
    // change it too.
    QCOMPARE(pictures.size(), 11 + 2 + 1 + 1 + 2 + 4); // films, an actor's films, a still, TMDB, a show, stars

    for (const QString &picture : std::as_const(pictures)) {
        const auto reply = fetch(picture);
        QVERIFY2(statusOf(*reply) == 200, qPrintable(picture));
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/png"_s);
        // Decoding the data catches a body that is merely labelled as a PNG.
        QVERIFY2(!QImage::fromData(reply->readAll(), "PNG").isNull(), qPrintable(picture));
    }
}

void TestDemoPortalRemotes::pictureSizes_data()
{
    QTest::addColumn<QString>("url");
    // A default QSize is -1 by -1, which isEmpty reports as empty, so it can mark the rows that
    // expect no picture.
    QTest::addColumn<QSize>("size"); // empty: none, 404
    QTest::newRow("poster") << u"{portal}/media/art/poster/101.png"_s << QSize(300, 450);
    QTest::newRow("cover") << u"{portal}/media/art/cover/101.png"_s << QSize(640, 360);
    QTest::newRow("service logo") << u"{portal}/media/art/logo/loopflix.png"_s << QSize(128, 128);
    QTest::newRow("person, a blank in the name") << u"{portal}/people/ravi%20demo.png"_s << QSize(240, 240);
    QTest::newRow("TMDB poster, w500") << u"{images}/t/p/w500/poster-900101.png"_s << QSize(500, 750);
    // Posters keep a ratio of 2 to 3, so a width of 780 gives 1170. The backdrop below is 16 to 9:
    // 780 * 9 / 16 is 438.75, cut to 438.
    QTest::newRow("TMDB poster, w780") << u"{images}/t/p/w780/poster-900101.png"_s << QSize(780, 1170);
    QTest::newRow("TMDB backdrop, w780") << u"{images}/t/p/w780/backdrop-900101.png"_s << QSize(780, 438);
    QTest::newRow("another TMDB size") << u"{images}/t/p/w92/poster-900101.png"_s << QSize();
    QTest::newRow("not a PNG") << u"{portal}/media/art/poster/101.jpg"_s << QSize();
    QTest::newRow("another kind") << u"{portal}/media/art/banner/101.png"_s << QSize();
}

void TestDemoPortalRemotes::pictureSizes()
{
    QFETCH(QString, url);
    QFETCH(QSize, size);
    const auto reply = fetch(url);
    QVERIFY(reply->isFinished());
    if (size.isEmpty()) {
        QCOMPARE(statusOf(*reply), 404);
        return;
    }
    QCOMPARE(statusOf(*reply), 200);
    const QByteArray png = reply->readAll();
    // These eight bytes are the PNG signature. Comparing them directly keeps the check independent
    // of what the image reader accepts.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(QImage::fromData(png, "PNG").size(), size);
}

void TestDemoPortalRemotes::aPictureKnownToTheClientIsNotSentAgain()
{
    const QString url = u"{images}/t/p/w500/poster-900103.png"_s;
    const auto first = fetch(url);
    QCOMPARE(statusOf(*first), 200);
    QVERIFY(first->rawHeader("Cache-Control").contains("max-age="));
    const QByteArray etag = first->rawHeader("ETag");
    // The tag must be a strong one in quotes with something between them; a weak tag starting with
    // W/ would fail here.
    QVERIFY(etag.startsWith('"') && etag.endsWith('"') && etag.size() > 2);

    // The network manager was given no cache, so the 304 and its empty body reach the test instead
    // of a stored copy.
    const auto again = fetch(url, {}, etag);
    QCOMPARE(statusOf(*again), 304);
    QCOMPARE(again->readAll(), QByteArray());
    // The same tag sent for a different picture must not match, or a client would keep showing the
    // wrong image.
    const auto other = fetch(u"{images}/t/p/w500/poster-900104.png"_s, {}, etag);
    QCOMPARE(statusOf(*other), 200);
    QVERIFY(other->rawHeader("ETag") != etag);
}

// The portal tool prints the player's environment without its secrets, which only its env file
// (for the user alone) holds; they are made afresh for every start and not in the portal's help.
void TestDemoPortalRemotes::secretsStayOutOfWhatThePortalPrints()
{
    // Declared before the process, so an early return from a failed check destroys the process
    // first, which kills it, and only then removes its directory.
    QTemporaryDir runDir;
    const QString envFile = runDir.filePath(u"portal.env"_s);
    QProcess portal;
    // Port 0 lets the system choose free ports, so this portal does not collide with the one
    // inside the test.
    portal.start(QStringLiteral(VELMO_DEMO_PORTAL),
                 {u"--data-dir"_s, runDir.path(), u"--no-media"_s, u"--env-file"_s, envFile, u"--http-port"_s,
                  u"0"_s, u"--https-port"_s, u"0"_s});
    // Stops waiting as soon as the process is gone, so a portal that cannot start fails at opening
    // the file rather than after the full limit.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(envFile) || portal.state() == QProcess::NotRunning, replyWaitMs);
    QFile file(envFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QByteArray written = file.readAll();
    portal.terminate();
    QVERIFY(portal.waitForFinished(replyWaitMs));
    // Read after the process has ended, so nothing printed late is missed, and from both channels,
    // since QProcess keeps them apart by default.
    const QByteArray printed = portal.readAllStandardOutput() + portal.readAllStandardError();

    // This help page comes from the portal inside the test, so it is searched for that portal's
    // secrets and not for those in the env file.
    const auto help = fetch(u"{portal}/"_s);
    QCOMPARE(statusOf(*help), 200);
    const QByteArray helpText = help->readAll();

    const QHash<QString, QRegularExpression> forms{
        {u"VELMO_CATALOG_API_DIGEST"_s, QRegularExpression(u"^[A-Za-z0-9]{7}$"_s)},
        {u"VELMO_RAPID_API_KEY"_s, QRegularExpression(u"^[a-z0-9]{50}$"_s)},
        {u"VELMO_TMDB_READ_ACCESS_TOKEN"_s, QRegularExpression(u"^(?=.{239}$)[\\w-]+\\.[\\w-]+\\.[\\w-]+$"_s)},
    };
    for (auto form = forms.cbegin(); form != forms.cend(); ++form) {
        // Multiline mode ties ^ and $ to single lines, so the capture is exactly what follows
        // NAME= on its own line of the env file.
        const QRegularExpressionMatch line =
            QRegularExpression(u"(?m)^"_s + form.key() + u"=(.*)$"_s).match(QString::fromUtf8(written));
        QVERIFY2(line.hasMatch(), qPrintable(form.key()));
        const QString secret = line.captured(1);
        QVERIFY2(form.value().match(secret).hasMatch(), qPrintable(form.key()));
        // The name must be printed while its value must not, so leaving the variable out
        // altogether does not count as hiding it.
        QVERIFY2(printed.contains(form.key().toUtf8() + '='), printed.constData());
        QVERIFY(!printed.contains(secret.toUtf8()));
        QCOMPARE_NE(secret, _secrets.value(form.key())); // the in-process portal's, made at its start
        // Also rules out an empty value from a missing key, which would have passed the comparison
        // above as merely different.
        QVERIFY(form.value().match(_secrets.value(form.key())).hasMatch());
        QVERIFY(!helpText.contains(_secrets.value(form.key()).toUtf8()));
    }
}

// QImage decodes pictures without a GUI application, so a core application is enough, and it
// provides the event loop that the network requests need.
QTEST_GUILESS_MAIN(TestDemoPortalRemotes)
#include "tst_demo_portal_remotes.moc"
