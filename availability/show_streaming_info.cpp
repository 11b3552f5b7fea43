/*
 * Turns one show object of the search answer into a ShowStreamingInfo and answers per-country
 * questions about it. Reading is lenient: a missing or mistyped field leaves its member empty. The
 * exception is an option that is no object, which makes fromJson() give up the whole show. Country
 * keys are stored as they come, while getOptionsForCountry() looks them up in lower case, so only
 * lower-case keys are found.
 */
#include "show_streaming_info.h"

#include "json_text.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QUrl>
#include <QUrlQuery>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A whole number, or a text of one in decimal.
template<typename Number>
std::optional<Number> wholeNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Within the type's range before the cast: a cast of a number beyond it is undefined.
        const double number = value.toDouble();
        if (!(number >= double(std::numeric_limits<Number>::min()) && number <= double(std::numeric_limits<Number>::max())))
            return std::nullopt;
        // The cast drops a fraction, so only whole values survive the way back: 2019 stays, 2019.5
        // becomes 2019 and is refused.
        return double(Number(number)) == number ? std::optional(Number(number)) : std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        // Catches texts too big for a narrower type: "3000000000" read as a 32-bit int does not
        // convert back to the same number. A text such as "movie/603" has already failed in
        // toLongLong().
        if (ok && qint64(Number(parsed)) == parsed)
            return Number(parsed);
    }
    return std::nullopt;
}

std::optional<QString> firstImage(const QJsonObject &set, const QString &larger, const QString &smaller)
{
    if (const std::optional<QString> url = JsonText::stringOrNone(set.value(larger)))
        return url;
    return JsonText::stringOrNone(set.value(smaller));
}

std::optional<QString> trailerOf(const QJsonValue &trailers)
{
    for (const QJsonValue &entry : trailers.toArray()) {
        const QJsonObject trailer = entry.toObject();
        // Either field may name the site, and the match is exact, lower case included. A matching
        // entry without an id is passed over, so a later one can still supply the trailer.
        if (trailer.value(u"site"_s) != u"youtube"_s && trailer.value(u"type"_s) != u"youtube"_s)
            continue;
        std::optional<QString> id = JsonText::stringOrNone(trailer.value(u"videoId"_s));
        if (!id)
            id = JsonText::stringOrNone(trailer.value(u"key"_s));
        if (id)
            return youTubeWatchUrl(*id);
    }
    return std::nullopt;
}

} // namespace

QString youTubeWatchUrl(const QString &videoId)
{
    // The id goes in as a query item, which leaves the escaping to QUrlQuery; youTubeVideoIdOf()
    // later decodes it again and tests its characters.
    QUrl url(u"https://www.youtube.com/watch"_s);
    url.setQuery(QUrlQuery{{u"v"_s, videoId}});
    return url.toString(QUrl::FullyEncoded);
}

std::optional<ShowStreamingInfo> ShowStreamingInfo::fromJson(const QJsonObject &show)
{
    ShowStreamingInfo info;
    info.title = JsonText::stringOrNone(show.value(u"title"_s));
    info.overview = JsonText::stringOrNone(show.value(u"overview"_s));
    // Presence decides, not content: a releaseYear that is there but null still keeps firstAirYear
    // from being used.
    info.year = wholeNumber<int>(show.contains(u"releaseYear"_s) ? show.value(u"releaseYear"_s) : show.value(u"firstAirYear"_s));
    info.imdbId = JsonText::stringOrNone(show.value(u"imdbId"_s));
    info.tmdbId = wholeNumber<qint64>(show.value(u"tmdbId"_s));
    const QJsonObject images = show.value(u"imageSet"_s).toObject();
    info.posterUrl = firstImage(images.value(u"verticalPoster"_s).toObject(), u"w480"_s, u"w360"_s);
    info.backdropUrl = firstImage(images.value(u"horizontalBackdrop"_s).toObject(), u"w1080"_s, u"w720"_s);
    for (const QJsonValue &genre : show.value(u"genres"_s).toArray()) {
        // A genre may be an object with a name, a number or plain text; 18 becomes "18". Other
        // shapes end as an empty name and are left out.
        const QString name = genre.isObject() ? genre.toObject().value(u"name"_s).toString()
                             : genre.isDouble() ? QString::number(genre.toDouble())
                                                : genre.toString();
        if (!name.isEmpty())
            info.genres << name;
    }
    if (show.value(u"rating"_s).isDouble())
        info.rating = show.value(u"rating"_s).toDouble();
    const QJsonObject countries = show.value(u"streamingOptions"_s).toObject();
    for (auto country = countries.begin(); country != countries.end(); ++country) {
        // A country whose value is no list is skipped, which later looks the same as a country
        // without offers.
        if (!country.value().isArray())
            continue;
        QList<StreamingOption> options;
        for (const QJsonValue &option : country.value().toArray()) {
            if (!option.isObject())
                return std::nullopt;
            const QJsonObject object = option.toObject();
            options.append(StreamingOption::fromJson(object, object.value(u"service"_s).toObject()));
        }
        info.streamingOptions.insert(country.key(), options);
    }
    info.trailerUrl = trailerOf(show.value(u"trailers"_s));
    return info;
}

QList<StreamingOption> ShowStreamingInfo::getOptionsForCountry(const QString &code) const
{
    return streamingOptions.value(code.toLower());
}

QList<StreamingOption> ShowStreamingInfo::getUniqueServicesForCountry(const QString &code) const
{
    QList<StreamingOption> unique;
    // Maps a service to its index in unique rather than to a pointer, since append() may move the
    // elements. Example: A rent, B buy, A subscription gives A subscription, B buy, because the
    // later offer takes over A's slot. A further A rent is ignored, while a further A free would
    // replace the subscription.
    QMap<QString, qsizetype> placeOfService;
    for (const StreamingOption &option : getOptionsForCountry(code)) {
        const auto place = placeOfService.constFind(option.serviceId);
        if (place == placeOfService.constEnd()) {
            placeOfService.insert(option.serviceId, unique.size());
            unique.append(option);
        } else if (option.type == u"subscription" || option.type == u"free") {
            unique[*place] = option;
        }
    }
    return unique;
}

const QList<StreamingCountry> &getSupportedCountries()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The sheet compares codes as they are, so they must stay in lower case like its
    // default "us".
    static const QList<StreamingCountry> countries{
        {u"us"_s, u"United States"_s}, {u"gb"_s, u"United Kingdom"_s}, {u"ca"_s, u"Canada"_s},
        {u"au"_s, u"Australia"_s},     {u"in"_s, u"India"_s},          {u"de"_s, u"Germany"_s},
        {u"fr"_s, u"France"_s},        {u"es"_s, u"Spain"_s},          {u"it"_s, u"Italy"_s},
        {u"br"_s, u"Brazil"_s},        {u"mx"_s, u"Mexico"_s},         {u"jp"_s, u"Japan"_s},
        {u"kr"_s, u"South Korea"_s},   {u"nl"_s, u"Netherlands"_s},    {u"se"_s, u"Sweden"_s},
        {u"no"_s, u"Norway"_s},        {u"dk"_s, u"Denmark"_s},        {u"fi"_s, u"Finland"_s},
        {u"be"_s, u"Belgium"_s},       {u"at"_s, u"Austria"_s},        {u"ch"_s, u"Switzerland"_s},
        {u"ie"_s, u"Ireland"_s},       {u"nz"_s, u"New Zealand"_s},    {u"sg"_s, u"Singapore"_s},
        {u"za"_s, u"South Africa"_s},  {u"ae"_s, u"United Arab Emirates"_s}, {u"ar"_s, u"Argentina"_s},
        {u"cl"_s, u"Chile"_s},         {u"co"_s, u"Colombia"_s},       {u"pl"_s, u"Poland"_s},
        {u"pt"_s, u"Portugal"_s},      {u"ru"_s, u"Russia"_s},         {u"tr"_s, u"Turkey"_s},
        {u"id"_s, u"Indonesia"_s},     {u"my"_s, u"Malaysia"_s},       {u"ph"_s, u"Philippines"_s},
        {u"th"_s, u"Thailand"_s},      {u"vn"_s, u"Vietnam"_s},        {u"hk"_s, u"Hong Kong"_s},
        {u"tw"_s, u"Taiwan"_s},
    };
    return countries;
}
