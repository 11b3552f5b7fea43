/*
 * Makes the show objects of a streaming availability answer out of the demo titles. A show gathers
 * the title's own data and its offers by country, and each offer embeds its service from one fixed
 * table, which also gives the watch pages their names. A decoy is a near match with another TMDB
 * id and no offers. The results depend only on the arguments and that table.
 */
#include "availability_shows.h"

#include "demo_art.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using DemoTitles::Title;

namespace DemoPortalDetail::AvailabilityShows {

namespace {

// Its offers are under "in" alone: for other countries the key is missing, not an empty list.
constexpr qint64 onlyInIndia = 105;      // Demo Classic
constexpr qint64 trailerInTheShow = 104; // Demo Voyage

struct Service
{
    QString id;
    QString name; // empty: the service object names only its id
    QString colour;
};

// Built once and never changed, so the pointer offer() takes to an entry stays valid.
const QList<Service> &services()
{
    static const QList<Service> all{
        {u"loopflix"_s, u"Loopflix"_s, u"#d32f2f"_s},
        {u"reelrent"_s, u"Reel Rent"_s, u"#1976d2"_s},
        {u"freewave"_s, u"Freewave"_s, u"#388e3c"_s},
        {u"velmostream"_s, u"Velmo Stream"_s, u"#673ab7"_s},
        {u"indiestream"_s, QString(), u"#ff8f00"_s},
    };
    return all;
}

QString showType(const Title &title)
{
    return title.type == u"series" ? u"series"_s : u"movie"_s;
}

// DemoArt paths start with a slash, so httpsBase must not end in one.
QString artUrl(const QUrl &httpsBase, DemoArt::Kind kind, const QString &name)
{
    return httpsBase.toString() + DemoArt::path(kind, name);
}

// A service without a name gives just {"id": "indiestream"}, so a reader has to cope without a
// name, home page, colour or logo.
QJsonObject serviceObject(const Service &service, const QUrl &httpsBase)
{
    QJsonObject object{{u"id"_s, service.id}};
    if (service.name.isEmpty())
        return object;
    const QString logo = artUrl(httpsBase, DemoArt::Kind::Logo, service.id);
    object.insert(u"name"_s, service.name);
    object.insert(u"homePage"_s, httpsBase.toString() + u"/streaming-availability/watch/"_s + service.id);
    object.insert(u"themeColorCode"_s, service.colour);
    object.insert(u"imageSet"_s, QJsonObject{{u"lightThemeImage"_s, logo}, {u"darkThemeImage"_s, logo}, {u"whiteImage"_s, logo}});
    return object;
}

// A default Price has a null amount, which is how an offer without a price is made.
struct Price
{
    QJsonValue amount; // a number or a text; null: no price
    QString currency;
};

// One offer; an empty type leaves "type" out.
QJsonObject offer(const QString &serviceId, const QString &type, const QString &quality, const Price &price,
                  const Title &title, const QUrl &httpsBase)
{
    // serviceId has to be one of the ids in services(), since the entry found is dereferenced
    // below.
    const Service *service = nullptr;
    for (const Service &known : services()) {
        if (known.id == serviceId)
            service = &known;
    }
    Q_ASSERT(service);
    // The first arg() fills both texts in one go, and the number then takes the remaining %3: Reel
    // Rent and TMDB id 900104 end in "/watch/reelrent/900104".
    const QString link = u"%1/streaming-availability/watch/%2/%3"_s.arg(httpsBase.toString(), serviceId).arg(title.tmdbId);
    QJsonObject option{{u"service"_s, serviceObject(*service, httpsBase)},
                       {u"quality"_s, quality},
                       {u"link"_s, link},
                       {u"audios"_s, QJsonArray{QJsonObject{{u"language"_s, u"eng"_s}}}},
                       {u"expiresSoon"_s, false}};
    if (!type.isEmpty())
        option.insert(u"type"_s, type);
    if (!price.amount.isNull()) {
        // Going through QVariant handles both kinds of amount: the text "3.99" gives "3.99 USD"
        // and the number 499 gives "499 INR".
        const QString formatted = price.amount.toVariant().toString() + u' ' + price.currency;
        option.insert(u"price"_s, QJsonObject{{u"amount"_s, price.amount},
                                              {u"currency"_s, price.currency},
                                              {u"formatted"_s, formatted}});
    }
    return option;
}

QJsonObject streamingOptionsOf(const Title &title, const QUrl &httpsBase)
{
    const auto make = [&](const QString &service, const QString &type, const QString &quality, const Price &price = {}) {
        return offer(service, type, quality, price, title, httpsBase);
    };
    if (title.id == onlyInIndia)
        return {{u"in"_s, QJsonArray{make(u"reelrent"_s, u"rent"_s, u"sd"_s, {u"149"_s, u"INR"_s}),
                                      make(u"reelrent"_s, u"buy"_s, u"hd"_s, {499, u"INR"_s})}}};
    // Amounts come both as text and as numbers, so a reader has to accept either. India's one
    // offer here is from the service without a name.
    return {
        // The same service renting, selling and (without a type: by subscription) streaming it.
        {u"us"_s, QJsonArray{make(u"reelrent"_s, u"rent"_s, u"hd"_s, {u"3.99"_s, u"USD"_s}),
                             make(u"reelrent"_s, u"buy"_s, u"uhd"_s, {14.99, u"USD"_s}),
                             make(u"loopflix"_s, u"subscription"_s, u"uhd"_s), make(u"reelrent"_s, QString(), u"sd"_s)}},
        {u"gb"_s, QJsonArray{make(u"freewave"_s, u"free"_s, u"sd"_s), make(u"velmostream"_s, u"addon"_s, u"hd"_s)}},
        {u"in"_s, QJsonArray{make(u"indiestream"_s, u"subscription"_s, u"hd"_s)}},
    };
}

} // namespace

QJsonObject showOf(const Title &title, const QUrl &httpsBase)
{
    const bool series = title.type == u"series";
    const QString id = QString::number(title.id);
    // The IMDb id is padded to seven digits, so 900104 becomes "tt0900104", while the TMDB id
    // carries the type, as in "movie/900104". The year's key depends on the type too. The rating
    // stays between 60 and 89: id 104 leaves 14 and gets 74.
    QJsonObject show{
        {u"itemType"_s, u"show"_s},
        {u"showType"_s, showType(title)},
        {u"id"_s, id},
        {u"imdbId"_s, u"tt%1"_s.arg(title.tmdbId, 7, 10, QLatin1Char('0'))},
        {u"tmdbId"_s, showType(title) + u'/' + QString::number(title.tmdbId)},
        {u"title"_s, title.title},
        {u"overview"_s, title.overview},
        {series ? u"firstAirYear"_s : u"releaseYear"_s, DemoTitles::numberOrText(title.year, title.id)},
        {u"genres"_s, QJsonArray{QJsonObject{{u"id"_s, u"drama"_s}, {u"name"_s, u"Drama"_s}},
                                 QJsonObject{{u"id"_s, u"family"_s}, {u"name"_s, u"Family"_s}}}},
        {u"rating"_s, 60 + int(title.id % 30)},
        {u"streamingOptions"_s, streamingOptionsOf(title, httpsBase)},
    };
    // A title without a poster has no "imageSet" key at all, so its cover is left out as well.
    if (!title.poster.isEmpty()) {
        const QString poster = artUrl(httpsBase, DemoArt::Kind::Poster, id);
        const QString cover = artUrl(httpsBase, DemoArt::Kind::Cover, id);
        show.insert(u"imageSet"_s, QJsonObject{{u"verticalPoster"_s, QJsonObject{{u"w360"_s, poster}, {u"w480"_s, poster}}},
                                               {u"horizontalBackdrop"_s, QJsonObject{{u"w720"_s, cover}, {u"w1080"_s, cover}}}});
    }
    // The Vimeo trailer comes first, so a reader that wants YouTube has to look at "site" and not
    // take the first entry. For TMDB id 900104 the YouTube video is "Sa900104".
    if (title.id == trailerInTheShow) {
        show.insert(u"trailers"_s, QJsonArray{QJsonObject{{u"site"_s, u"vimeo"_s}, {u"videoId"_s, u"7%1"_s.arg(title.tmdbId)}},
                                              QJsonObject{{u"site"_s, u"youtube"_s}, {u"videoId"_s, u"Sa%1"_s.arg(title.tmdbId)}}});
    }
    return show;
}

// Type and the start of the title agree with the real show, so only the TMDB id tells them apart
// for certain: 900104 becomes 1400104. It has no "id", "imdbId" or year to compare, and its offers
// are an empty object.
QJsonObject decoyOf(const Title &title)
{
    return {{u"itemType"_s, u"show"_s},
            {u"showType"_s, showType(title)},
            {u"tmdbId"_s, showType(title) + u'/' + QString::number(title.tmdbId + 500000)},
            {u"title"_s, title.title + u" (Fan Edit)"_s},
            {u"streamingOptions"_s, QJsonObject()}};
}

// Falls back to the id for a service without a name, so an empty result means the id is unknown.
QString watchPageName(const QString &serviceId)
{
    for (const Service &service : services()) {
        if (service.id == serviceId)
            return service.name.isEmpty() ? service.id : service.name;
    }
    return {};
}

} // namespace DemoPortalDetail::AvailabilityShows
