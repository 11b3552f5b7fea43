#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The films and the series of the demo playlist as the portal's title APIs know them: the
// watchlist API and the catalog API list the same titles under the same ids, and TMDB, the
// banners and the availability search know them by the same TMDB ids. A title's name is its
// playlist name without year and quality, so that the player finds it in the playlist.
namespace DemoTitles {

// What TMDB lists among a title's videos.
enum class Videos {
    Trailer,    // a YouTube trailer, after a Vimeo trailer and a YouTube featurette
    TeaserOnly, // a YouTube teaser and no trailer
    None,
};

struct Title
{
    qint64 id;
    QString title;
    QString type; // "movie" or "series"
    int year;
    QString language; // as the watchlist names it: "english", "tamil", ...
    QString poster;   // the watchlist's poster, below the media folder; empty: none
    int tmdbId;
    int category; // the catalog's category id
    // The catalog's rating texts, as its rows hold them; none: the row has no such rating.
    std::optional<QString> rating;
    std::optional<QString> imdbRating;
    std::optional<QString> tmdbRating;
    QString overview;
    QStringList cast; // by name, see DemoPeople
    Videos videos;
};

// The catalog's language id of a watchlist language: the ids the player's language chips ask
// for (Hindi 54, Tamil 55, Telugu 56, Malayalam 77); English, which no chip asks for, is 7.
int languageIdOf(const QString &language);

// A title's number (its id, its TMDB id, ...) as the portal's rows write it: a number for titles
// of odd ids, a text for even ones, as the portal's older rows do.
QJsonValue numberOrText(qint64 number, qint64 titleId);

// The title's rating texts into a catalog row as "rating", "imdb_rating" and "tmdb_rating", as
// far as it has them.
void insertRatings(QJsonObject *row, const Title &title);

// In the order the titles were added to the catalogue, the oldest first.
const QList<Title> &titles();
const Title *titleById(qint64 id);
// By TMDB id and type ("movie" or "series"); null when there is none.
const Title *titleByTmdbId(qint64 tmdbId, const QString &type);

} // namespace DemoTitles
