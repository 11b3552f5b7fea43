#pragma once

#include "catalog_models.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One actor of the portal's actor search.
struct CatalogStarPerson
{
    QString name;     // trimmed, never empty
    QString imageUrl; // an absolute address, or empty when the portal has no picture

    bool operator==(const CatalogStarPerson &) const = default;
};

// The actors of a decoded actor search answer (its "cast" array), in order; elements without a
// name are left out, and an answer of another shape has none. `portalHttpsBase` completes
// relative pictures (normalizeCatalogStarImageUrl).
[[nodiscard]] QList<CatalogStarPerson> parseStarsResponse(const QJsonValue &decoded, const QString &portalHttpsBase);

// An actor's picture as an absolute address with its path percent-encoded: "//host/..." gets
// "https:", a path (with or without its leading "/") goes under `portalHttpsBase`, blanks become
// "%20"; an empty text or "null" gives the empty text (no picture).
[[nodiscard]] QString normalizeCatalogStarImageUrl(const QString &raw, const QString &portalHttpsBase);

// The movies of the first actor of a decoded filmography answer, which is the list of actors or an
// object holding it as "data", or as "data" or "items" of its "data" object. Relative posters are
// completed under `mediaBaseUrl`.
[[nodiscard]] QList<CatalogItem> parseActorFilmographyResponse(const QJsonValue &decoded, const QString &mediaBaseUrl);

// The movies of one actor ("actor_movies_list", or "actorMoviesList"), in order; movies without an
// id or a title are left out.
[[nodiscard]] QList<CatalogItem> parseActorMoviesFromActorMap(const QJsonObject &actor, const QString &mediaBaseUrl);

// A movie of an actor as a catalog title, none without an id or a title: the year from its release
// date, its poster (under `mediaBaseUrl` when it is a path) as thumbnail and cover, its ratings,
// no TMDB id.
[[nodiscard]] std::optional<CatalogItem> catalogItemFromActorMovie(const QJsonObject &movie,
                                                                  const QString &mediaBaseUrl);
