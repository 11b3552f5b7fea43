// "How to Watch" against canned answers of TMDB and the availability search: the countries with
// their flags, the offers of the chosen country without a new request, one tile per service, the
// differences of the watchlist's variant (the TMDB id check, the texts, the prices), and what may
// open in the browser (web pages and videos of the video site only), recorded by a URL handler.

#include "availability/screens/streaming_availability_sheet.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray json = "application/json";

// The answer of the search: offers only in the United Kingdom, under these options, and a trailer
// of this video id.
QByteArray answerWith(const QByteArray &gbOptions, const QByteArray &videoId = "trailer1")
{
    return "[{\"title\": \"The Matrix\", \"tmdbId\": \"movie/603\", \"trailers\": [{\"site\": \"youtube\", \"videoId\": \""
           + videoId + "\"}], \"streamingOptions\": {\"gb\": [" + gbOptions + "]}}]";
}

QByteArray option(const QByteArray &service, const QByteArray &type, const QByteArray &more = {})
{
    return "{\"service\": {\"id\": \"" + service + "\", \"name\": \"" + service.toUpper() + "\"}, \"type\": \"" + type
           + "\"" + more + "}";
}

} // namespace

// Keeps every address the sheet hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class TestStreamingAvailabilitySheet : public QObject
{
    Q_OBJECT

    QNetworkAccessManager _network;
    UrlRecorder _browser;

    using Sheet = StreamingAvailabilitySheet;

    [[nodiscard]] static Settings settingsFor(const CannedHttpServer &server)
    {
        Settings settings;
        settings.streamingAvailabilityBaseUrl = server.base() + u"/sa"_s;
        settings.tmdbApiBaseUrl = server.base() + u"/3"_s;
        settings.rapidApiKey = u"key"_s;
        settings.tmdbReadAccessToken = u"token"_s;
        return settings;
    }

    static void serve(CannedHttpServer &server, const QByteArray &searchAnswer)
    {
        server.answerTarget("/3/movie/603", 200, {{"Content-Type", json}}, "{\"title\": \"The Matrix\"}");
        server.answerTarget("/sa/shows/search/title", 200, {{"Content-Type", json}}, searchAnswer);
    }

    static QVariant offerData(Sheet &sheet, int row, StreamingOffersModel::Role role)
    {
        return sheet.offers()->data(sheet.offers()->index(row), role);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(u"http"_s, &_browser, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &_browser, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }
    void init() { _browser.opened.clear(); }

    // Offers only in the United Kingdom: none for "us", the British ones once it is chosen, with
    // no further request. A service with a rental and a subscription is one "Stream" tile.
    void choosingACountryShowsItsOffers()
    {
        CannedHttpServer server;
        serve(server, answerWith(option("prime", "rent") + ", " + option("netflix", "subscription") + ", "
                                 + option("prime", "subscription", ", \"quality\": \"hd\"")));
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant::Browse);
        sheet.open();
        QCOMPARE(sheet.countries().size(), 40);
        const QVariantMap first = sheet.countries().first().toMap();
        QCOMPARE(first.value(u"code"_s), u"us"_s);
        QCOMPARE(first.value(u"flag"_s), u"\U0001F1FA\U0001F1F8"_s);
        QCOMPARE(sheet.selectedCountry(), u"us"_s);
        QCOMPARE(sheet.countries().at(sheet.selectedCountryIndex()).toMap().value(u"code"_s), u"us"_s);
        QVERIFY(sheet.loading());
        QSignalSpy result(&sheet, &Sheet::resultChanged);
        QVERIFY(result.wait(10000));
        QCOMPARE(sheet.errorMessage(), QString());
        QVERIFY(!sheet.hasOffers());
        QCOMPARE(sheet.noOffersHint(), QString());
        const qsizetype requests = server.requests.size();

        sheet.selectCountry(u"gb"_s);
        QVERIFY(sheet.hasOffers());
        QCOMPARE(sheet.offers()->rowCount(), 2);
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::ServiceNameRole), u"PRIME"_s);
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::TypeNameRole), u"Stream"_s);
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::TypeColorRole), streamingTypeColor(u"subscription"_s));
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::QualityRole), u"HD"_s);
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::InitialRole), u"P"_s);
        QCOMPARE(offerData(sheet, 1, StreamingOffersModel::ServiceNameRole), u"NETFLIX"_s);
        QCOMPARE(server.requests.size(), requests);
    }

    // The price shows in the watchlist's variant only: "$" without a currency, two decimals.
    void pricesInTheWatchlistsVariant_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("browse") << int(Sheet::Variant::Browse) << "{\"amount\": 3.5}"_ba << QString();
        QTest::newRow("watchlist, no currency") << int(Sheet::Variant::Watchlist) << "{\"amount\": 3.5}"_ba << u"$3.50"_s;
        QTest::newRow("watchlist, pounds") << int(Sheet::Variant::Watchlist) << "{\"amount\": \"4\", \"currency\": \"£\"}"_ba
                                           << u"£4.00"_s;
        QTest::newRow("watchlist, no amount") << int(Sheet::Variant::Watchlist) << "{\"currency\": \"£\"}"_ba << QString();
    }
    void pricesInTheWatchlistsVariant()
    {
        QFETCH(int, variant);
        QFETCH(QByteArray, price);
        QFETCH(QString, shown);
        CannedHttpServer server;
        serve(server, answerWith(option("apple", "rent", ", \"price\": " + price)));
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant(variant));
        sheet.open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        sheet.selectCountry(u"gb"_s);
        QCOMPARE(offerData(sheet, 0, StreamingOffersModel::PriceRole), shown);
    }

    // Only a web page opens; a tile with any other link, or none, shows no outside-link mark and
    // opens nothing.
    void onlyWebPagesOpen()
    {
        CannedHttpServer server;
        serve(server, answerWith(option("web", "buy", ", \"link\": \"https://tv.example/title/603\"") + ", "
                                 + option("script", "buy", ", \"link\": \"javascript:alert(1)\"") + ", "
                                 + option("file", "buy", ", \"link\": \"file:///etc/passwd\"") + ", "
                                 + option("none", "buy")));
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant::Browse);
        sheet.open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        sheet.selectCountry(u"gb"_s);
        QCOMPARE(sheet.offers()->rowCount(), 4);
        const QList<bool> opens{true, false, false, false};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(offerData(sheet, row, StreamingOffersModel::OpensLinkRole).toBool(), opens.at(row));
            QCOMPARE(sheet.openOffer(row), opens.at(row));
        }
        QCOMPARE(_browser.opened, QList<QUrl>{QUrl(u"https://tv.example/title/603"_s)});
    }

    // The trailer opens as the video site's page of its id; an id that is no id opens nothing.
    void theTrailer_data()
    {
        QTest::addColumn<QByteArray>("videoId");
        QTest::addColumn<QString>("opened");
        QTest::newRow("an id") << "Sa900104"_ba << u"https://www.youtube.com/watch?v=Sa900104"_s;
        QTest::newRow("markup for an id") << "x\\\" onerror=\\\"y"_ba << QString();
    }
    void theTrailer()
    {
        QFETCH(QByteArray, videoId);
        QFETCH(QString, opened);
        CannedHttpServer server;
        serve(server, answerWith({}, videoId));
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant::Browse);
        sheet.open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        QVERIFY(sheet.hasTrailer());
        QCOMPARE(sheet.openTrailer(), !opened.isEmpty());
        QCOMPARE(_browser.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    // What each variant says when nothing is found; the watchlist's asks nothing without an id.
    void whenNothingIsFound_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("tmdbId");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("asks");
        const QString mayNotBe = u"This title may not be available on streaming platforms yet."_s;
        QTest::newRow("browse") << int(Sheet::Variant::Browse) << u"603"_s
                                << u"Streaming information not available"_s << QString() << true;
        QTest::newRow("watchlist") << int(Sheet::Variant::Watchlist) << u"603"_s
                                   << u"Streaming information not available"_s << mayNotBe << true;
        QTest::newRow("watchlist, no TMDB id") << int(Sheet::Variant::Watchlist) << QString()
                                               << u"No TMDB ID available for this title"_s << mayNotBe << false;
    }
    void whenNothingIsFound()
    {
        QFETCH(int, variant);
        QFETCH(QString, tmdbId);
        QFETCH(QString, error);
        QFETCH(QString, hint);
        QFETCH(bool, asks);
        CannedHttpServer server;
        server.answerTarget("/3/movie/603", 200, {{"Content-Type", json}}, "{\"title\": \"The Matrix\"}");
        server.answerWith(404);
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, tmdbId, u"movie"_s}, Sheet::Variant(variant));
        sheet.open();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.loading(), 10000);
        QCOMPARE(sheet.errorMessage(), error);
        QCOMPARE(sheet.errorHint(), hint);
        QVERIFY(!sheet.hasOffers());
        QCOMPARE(!server.requests.isEmpty(), asks);
    }

    // A sheet deleted while its lookup waits for an answer ends it, and nothing of it is shown.
    void deletedWhileLooking()
    {
        QTcpServer silent; // takes the request and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Settings settings;
        settings.streamingAvailabilityBaseUrl = u"http://127.0.0.1:%1/sa"_s.arg(silent.serverPort());
        settings.tmdbApiBaseUrl = u"http://127.0.0.1:%1/3"_s.arg(silent.serverPort());
        auto *sheet = new Sheet(settings, _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant::Browse);
        QSignalSpy result(sheet, &Sheet::resultChanged);
        sheet->open();
        QTRY_VERIFY(silent.hasPendingConnections());
        delete sheet;
        QCOMPARE(result.count(), 0);
    }

    // A sheet closed before the answer shows nothing of it.
    void anAnswerAfterClosingIsDropped()
    {
        CannedHttpServer server;
        serve(server, answerWith(option("netflix", "subscription")));
        Sheet sheet(settingsFor(server), _network, {u"The Matrix"_s, u"603"_s, u"movie"_s}, Sheet::Variant::Browse);
        QSignalSpy closed(&sheet, &Sheet::closed);
        QSignalSpy result(&sheet, &Sheet::resultChanged);
        QSignalSpy answers(&_network, &QNetworkAccessManager::finished);
        sheet.open();
        sheet.close();
        sheet.close();
        QCOMPARE(closed.count(), 1);
        // The title, then the search: the lookup has ended once both are answered.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, 10000);
        QCOMPARE(result.count(), 0);
        QVERIFY(sheet.loading());
    }
};

QTEST_MAIN(TestStreamingAvailabilitySheet)
#include "tst_streaming_availability_sheet.moc"
