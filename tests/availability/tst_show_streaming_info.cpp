// A show of the availability answer as the sheet gets it: every field and its fallbacks, the
// offers per country with what is missing, the trailer in the answer, one offer per service, the
// countries and the offer type names.

#include "availability/show_streaming_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

QStringList describe(const QList<StreamingOption> &options)
{
    QStringList out;
    for (const StreamingOption &option : options)
        out << option.serviceName + u':' + option.type;
    return out;
}

} // namespace

class TestShowStreamingInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aWholeShow()
    {
        const std::optional<ShowStreamingInfo> info = ShowStreamingInfo::fromJson(json("{"
            " \"title\": \"The Matrix\", \"overview\": \"A hacker...\", \"releaseYear\": 1999, \"imdbId\": \"tt0133093\","
            " \"tmdbId\": \"movie/603\", \"rating\": 87,"
            " \"imageSet\": {\"verticalPoster\": {\"w360\": \"https://img/p360.jpg\"},"
            " \"horizontalBackdrop\": {\"w1080\": \"https://img/b1080.jpg\", \"w720\": \"https://img/b720.jpg\"}},"
            " \"genres\": [{\"id\": \"action\", \"name\": \"Action\"}, \"Sci-Fi\", {\"id\": \"x\"}, \"\"],"
            " \"streamingOptions\": {"
            " \"us\": [{\"service\": {\"id\": \"netflix\", \"name\": \"Netflix\", \"imageSet\": {\"lightThemeImage\": \"https://img/n.svg\"}},"
            " \"type\": \"subscription\", \"quality\": \"uhd\", \"link\": \"https://www.netflix.com/title/1\"},"
            " {\"service\": {\"id\": \"apple\"}, \"type\": \"rent\", \"price\": {\"amount\": \"3.99\", \"currency\": \"USD\"}},"
            " {\"price\": {\"amount\": 9.99}}],"
            " \"gb\": \"not a list\""
            " },"
            " \"trailers\": [{\"site\": \"vimeo\", \"key\": \"v1\"}, {\"site\": \"youtube\"}, {\"type\": \"youtube\", \"key\": \"k2\"}]"
            " }"));
        QVERIFY(info);
        QCOMPARE(info->title, u"The Matrix"_s);
        QCOMPARE(info->year, 1999);
        QCOMPARE(info->tmdbId, std::nullopt); // "movie/603" is no number
        QCOMPARE(info->posterUrl, u"https://img/p360.jpg"_s);
        QCOMPARE(info->backdropUrl, u"https://img/b1080.jpg"_s);
        QCOMPARE(info->genres, (QStringList{u"Action"_s, u"Sci-Fi"_s}));
        QCOMPARE(info->rating, 87.0);
        QCOMPARE(info->streamingOptions.keys(), QStringList{u"us"_s});
        const QList<StreamingOption> us = info->getOptionsForCountry(u"US"_s);
        QCOMPARE(describe(us), (QStringList{u"Netflix:subscription"_s, u"apple:rent"_s, u"Unknown:subscription"_s}));
        QCOMPARE(us.at(0).logoUrl, u"https://img/n.svg"_s);
        QCOMPARE(us.at(0).link, u"https://www.netflix.com/title/1"_s);
        QCOMPARE(us.at(1).amount, 3.99);
        QCOMPARE(us.at(1).currency, u"USD"_s);
        QCOMPARE(us.at(2).amount, 9.99);
        QCOMPARE(info->trailerUrl, u"https://www.youtube.com/watch?v=k2"_s);
    }

    void aSeriesYearAndAnIdAsNumber()
    {
        const std::optional<ShowStreamingInfo> info =
            ShowStreamingInfo::fromJson(json("{\"firstAirYear\": \"2016\", \"tmdbId\": 66732}"));
        QVERIFY(info);
        QCOMPARE(info->year, 2016);
        QCOMPARE(info->tmdbId, 66732);
        QCOMPARE(info->trailerUrl, std::nullopt);
        QVERIFY(info->getOptionsForCountry(u"us"_s).isEmpty());
    }

    void numbersBeyondTheirTypeAreNone()
    {
        const std::optional<ShowStreamingInfo> info =
            ShowStreamingInfo::fromJson(json("{\"releaseYear\": 1e20, \"tmdbId\": -1e300}"));
        QVERIFY(info);
        QCOMPARE(info->year, std::nullopt);
        QCOMPARE(info->tmdbId, std::nullopt);
    }

    void anOfferThatIsNoObjectFailsTheShow()
    {
        QCOMPARE(ShowStreamingInfo::fromJson(json("{\"streamingOptions\": {\"us\": [7]}}")).has_value(), false);
    }

    void oneOfferPerService()
    {
        const std::optional<ShowStreamingInfo> info = ShowStreamingInfo::fromJson(json("{\"streamingOptions\": {\"us\": ["
            " {\"service\": {\"id\": \"apple\", \"name\": \"Apple TV\"}, \"type\": \"rent\"},"
            " {\"service\": {\"id\": \"prime\", \"name\": \"Prime\"}, \"type\": \"subscription\"},"
            " {\"service\": {\"id\": \"apple\", \"name\": \"Apple TV\"}, \"type\": \"buy\"},"
            " {\"service\": {\"id\": \"apple\", \"name\": \"Apple TV\"}, \"type\": \"subscription\"},"
            " {\"service\": {\"id\": \"prime\", \"name\": \"Prime\"}, \"type\": \"free\"},"
            " {\"service\": {\"id\": \"prime\", \"name\": \"Prime\"}, \"type\": \"addon\"}]}}"));
        QVERIFY(info);
        QCOMPARE(describe(info->getUniqueServicesForCountry(u"us"_s)),
                 (QStringList{u"Apple TV:subscription"_s, u"Prime:free"_s}));
    }

    void countriesAndTypeNames()
    {
        const QList<StreamingCountry> &countries = getSupportedCountries();
        QCOMPARE(countries.size(), 40);
        QCOMPARE(countries.first().code, u"us"_s);
        QCOMPARE(countries.at(25).name, u"United Arab Emirates"_s);
        QCOMPARE(countries.last().name, u"Taiwan"_s);
        QCOMPARE(getStreamingTypeDisplayName(u"SUBSCRIPTION"_s), u"Stream"_s);
        QCOMPARE(getStreamingTypeDisplayName(u"addon"_s), u"Add-on"_s);
        QCOMPARE(getStreamingTypeDisplayName(u"free"_s), u"Free"_s);
        QCOMPARE(getStreamingTypeDisplayName(u"Lease"_s), u"Lease"_s);
    }
};

QTEST_GUILESS_MAIN(TestShowStreamingInfo)
#include "tst_show_streaming_info.moc"
