// The answers of the remote parties as decoded: the catalog's, the banner lists', the actor
// search's and the availability search's. Any body is either an error or titles, banners, people
// and shows that keep their promises (a banner and a star always have their name, a year
// is four characters or none, a picture address holds no blank, a service is listed once).

#include "catalog_banner_models.h"
#include "catalog_models.h"
#include "catalog_stars_models.h"
#include "quiet_messages.h"
#include "show_streaming_info.h"

#include <QJsonArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString portal = QStringLiteral("https://portal.test");
const QString images = QStringLiteral("https://images.test");
const QString media = QStringLiteral("https://media.test/");

void check(bool promise)
{
    if (!promise)
        std::abort();
}

void checkTitle(const CatalogItem &item)
{
    (void)catalogTitleWithYear(item);
    (void)catalogPosterUrl(item);
    if (const std::optional<QString> rating = catalogDisplayRating(item)) {
        const qsizetype point = rating->indexOf(u'.');
        check(point > 0 && point == rating->size() - 2);
    }
}

void checkBanners(const QList<CatalogBannerItem> &banners)
{
    for (const CatalogBannerItem &banner : banners) {
        check(!banner.localId.trimmed().isEmpty() && !banner.title.trimmed().isEmpty());
        const CatalogItem item = catalogItemFromBanner(banner);
        check(item.year.isEmpty() || item.year.size() == 4);
        checkTitle(item);
    }
}

void checkShow(const QJsonValue &value)
{
    const std::optional<ShowStreamingInfo> show = ShowStreamingInfo::fromJson(value.toObject());
    if (!show)
        return;
    for (const QString &country : show->streamingOptions.keys()) {
        const QList<StreamingOption> unique = show->getUniqueServicesForCountry(country);
        check(unique.size() <= show->getOptionsForCountry(country).size());
        QStringList services;
        for (const StreamingOption &option : unique)
            services << option.serviceId;
        services.removeDuplicates();
        check(services.size() == unique.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool silenced = (silenceQtMessages(), true);
    (void)silenced;
    const CatalogResult<QJsonValue> decoded =
        decodeCatalogResponse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (decoded.error)
        return 0;
    for (const CatalogItem &item : parseCatalogListResponse(decoded.value))
        checkTitle(item);
    checkBanners(parseLatestBannerMovies(decoded.value, images));
    checkBanners(parseLatestBannerSeries(decoded.value, images));
    checkBanners(parseLatestBannerEpisodes(decoded.value, images));
    for (const CatalogStarPerson &person : parseStarsResponse(decoded.value, portal)) {
        check(!person.name.isEmpty() && person.name == person.name.trimmed());
        check(!person.imageUrl.contains(u' '));
    }
    for (const CatalogItem &movie : parseActorFilmographyResponse(decoded.value, media)) {
        check(!movie.id.isEmpty() && !movie.title.isEmpty() && !movie.tmdbId);
        check(movie.year.isEmpty() || movie.year.size() == 4);
        checkTitle(movie);
    }
    if (decoded.value.isArray()) {
        for (const QJsonValue &show : decoded.value.toArray())
            checkShow(show);
    } else {
        checkShow(decoded.value);
    }
    return 0;
}
