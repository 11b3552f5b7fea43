#pragma once

#include "catalog_models.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One entry of the portal's "latest" banner lists: a movie, a series, or a series with an
// upcoming episode. Pictures are TMDB image addresses.
struct CatalogBannerItem
{
    QString localId; // the catalog's (and the portal's) title id; never empty
    QString title;   // never empty
    QString overview;
    QString posterUrl;   // portrait (TMDB size w500 where it came from a poster path); may be empty
    QString backdropUrl; // landscape (TMDB size w780); may be empty
    std::optional<QString> date; // release or air date as the portal writes it, year first
    std::optional<double> rating; // vote average
    std::optional<qint64> tmdbId;

    bool operator==(const CatalogBannerItem &) const = default;
};

// The entries of a decoded banner answer ("movies", "series" and "series" with a "next_episode"),
// in order; entries without a local id or a title are left out, and an answer of another shape
// has none. Image paths are completed under `tmdbImageBaseUrl` + "/t/p/w500" (posters) or
// "/t/p/w780" (backdrops and episode stills).
[[nodiscard]] QList<CatalogBannerItem> parseLatestBannerMovies(const QJsonValue &decoded,
                                                               const QString &tmdbImageBaseUrl);
[[nodiscard]] QList<CatalogBannerItem> parseLatestBannerSeries(const QJsonValue &decoded,
                                                               const QString &tmdbImageBaseUrl);
[[nodiscard]] QList<CatalogBannerItem> parseLatestBannerEpisodes(const QJsonValue &decoded,
                                                                 const QString &tmdbImageBaseUrl);

// A banner as a poster row's title: the year from the date, the poster as the thumbnail, the
// backdrop as the cover (which poster cards prefer), the vote average as the TMDB rating.
[[nodiscard]] CatalogItem catalogItemFromBanner(const CatalogBannerItem &item);
