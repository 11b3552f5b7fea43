#pragma once

#include "catalog_result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One title of the catalog as the screens know it. Every field is the text form of its key in a
// catalog answer ("tmdb_id", "imdb_rating", "tmdb_rating" for the last three); ratings stay texts
// until they are shown.
struct CatalogItem
{
    QString id;    // the catalog's (and the portal's) title id; empty when absent
    QString title; // empty when absent
    QString year;  // empty when absent; "0" and "null" occur and mean no year
    std::optional<QString> thumbnail;
    std::optional<QString> cover; // preferred over the thumbnail
    std::optional<QString> tmdbId;
    std::optional<QString> rating;
    std::optional<QString> imdbRating;
    std::optional<QString> tmdbRating;

    // An item keeps neither the "plot" nor the "files" of its record: nothing reads them.
    [[nodiscard]] static CatalogItem fromJson(const QJsonObject &object);

    bool operator==(const CatalogItem &) const = default;
};

// A response body as JSON: a body of only blanks gives none (an undefined value), any other is
// read as JSON, a single value of any kind; a body that is no JSON is an error.
[[nodiscard]] CatalogResult<QJsonValue> decodeCatalogResponse(const QByteArray &body);

// The titles of a decoded list answer: its "data" array's objects, in order. An answer of any other
// shape is no error: it has no titles.
[[nodiscard]] QList<CatalogItem> parseCatalogListResponse(const QJsonValue &decoded);

// "{title} ({year})", or the title alone when there is no year (empty, "0" or "null"); both trimmed.
[[nodiscard]] QString catalogTitleWithYear(const CatalogItem &item);

// The rating badge: the first of the TMDB, IMDb and catalog ratings that is a number above zero,
// with exactly one decimal ("7.0", "7.3" for 7.26); none when no rating is.
[[nodiscard]] std::optional<QString> catalogDisplayRating(const CatalogItem &item);

// The cover, else the thumbnail, trimmed and unchanged otherwise (catalog answers carry absolute
// addresses); none when neither is there, and the card shows its placeholder.
[[nodiscard]] std::optional<QString> catalogPosterUrl(const CatalogItem &item);
