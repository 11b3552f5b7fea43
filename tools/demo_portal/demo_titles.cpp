/*
 * Holds the fixed table of demo films and series, with lookups by catalog id and by TMDB id, and
 * helpers that shape its values for JSON answers. The helpers vary the form on purpose of the
 * data: numbers appear as text or as numbers depending on the title, and missing ratings leave
 * their keys out. The lookups return pointers into the one static table, so callers neither own
 * nor delete them.
 */
#include "demo_titles.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace DemoTitles {

namespace {

// Categories of the catalog that the player's screens ask for.
constexpr int englishMovies = 122;
constexpr int dubbedMovies = 300;
constexpr int documentaries = 36;
constexpr int true4k = 301;
constexpr int comedySeries = 35;

} // namespace

// The lookup is exact and expects lower case. Every language not listed gets 7, so "english" gives
// 7, and so would "Tamil".
int languageIdOf(const QString &language)
{
    static const QHash<QString, int> ids{
        {u"hindi"_s, 54}, {u"tamil"_s, 55}, {u"telugu"_s, 56}, {u"malayalam"_s, 77}};
    return ids.value(language, 7);
}

// Even title ids get the number as text and odd ones as a JSON number: 2022 for title 102 becomes
// "2022", while 2023 for title 101 stays 2023. The choice depends on the id alone, so a title gets
// the same form each time.
QJsonValue numberOrText(qint64 number, qint64 titleId)
{
    return titleId % 2 == 0 ? QJsonValue(QString::number(number)) : QJsonValue(number);
}

// Adds to the row without clearing it. A rating that is not set leaves its key out, while an empty
// or odd text is written as it stands: title 106 gets only "imdb_rating", but title 105 gets all
// three, with "0", "null" and "".
void insertRatings(QJsonObject *row, const Title &title)
{
    const auto insert = [row](const QString &key, const std::optional<QString> &rating) {
        if (rating)
            row->insert(key, *rating);
    };
    insert(u"rating"_s, title.rating);
    insert(u"imdb_rating"_s, title.imdbRating);
    insert(u"tmdb_rating"_s, title.tmdbRating);
}

// Built on the first call and then unchanged, which keeps the pointers of the lookups valid. Ids
// must be unique, as the lookups return the first match. Cast names are spelled exactly as in
// DemoPeople, whose search by name is case-sensitive.
const QList<Title> &titles()
{
    // The ratings cover what the player makes of them: a TMDB rating of 7.26 shown as 7.3, a
    // "0.0" passed over for an IMDb rating with blanks, a text that is no number, and none that counts at all.
    static const QList<Title> all{
        {101, u"Demo Film One"_s, u"movie"_s, 2023, u"english"_s, u"logos/film1.png"_s, 900101, englishMovies,
         u"8"_s, u"7.1"_s, u"7.26"_s, u"A courier crosses a sleeping city with a parcel that hums."_s,
         {u"Arjun Demo"_s, u"Mira Demo"_s}, Videos::Trailer},
        {102, u"Demo Film Two"_s, u"movie"_s, 2022, u"english"_s, u"logos/film2.png"_s, 900102, englishMovies,
         u"9"_s, u" 6.8 "_s, u"0.0"_s, u"Two sisters restore a cinema and find the reels of a film never shown."_s,
         {u"Ravi Demo"_s, u"Mira Demo"_s}, Videos::TeaserOnly},
        {103, u"Demo Film Three"_s, u"movie"_s, 2021, u"english"_s, u"logos/film3.png"_s, 900103, documentaries,
         u"9"_s, std::nullopt, u"abc"_s, u"A year in the life of a lighthouse, told by its keepers."_s,
         {u"Ravi Demo"_s, u"Lena Demo"_s}, Videos::None},
        {104, u"Demo Voyage"_s, u"movie"_s, 2024, u"english"_s, u"logos/film1.png"_s, 900104, true4k,
         std::nullopt, u"7.9"_s, u"8.1"_s, u"A research ship follows a whale song around the world."_s,
         {u"Arjun Demo"_s, u"Lena Demo"_s}, Videos::Trailer},
        {105, u"Demo Classic"_s, u"movie"_s, 1999, u"tamil"_s, QString(), 900105, dubbedMovies,
         u"0"_s, u"null"_s, u""_s, u"A village singer is called to the city for one last concert."_s,
         {u"Arjun Demo"_s, u"Kiran Demo"_s}, Videos::None},
        {106, u"The Slow Mirror"_s, u"movie"_s, 2020, u"english"_s, u"logos/film2.png"_s, 900106, englishMovies,
         std::nullopt, u"5.5"_s, std::nullopt, u"A mirror shows its owner the room as it was an hour ago."_s,
         {u"Ravi Demo"_s, u"Sara Demo"_s}, Videos::TeaserOnly},
        {107, u"The Broken Mirror"_s, u"movie"_s, 2020, u"english"_s, u"logos/film3.png"_s, 900107, englishMovies,
         u"6"_s, std::nullopt, std::nullopt, u"The mirror breaks, and the hour it kept is lost."_s,
         {u"Mira Demo"_s, u"Sara Demo"_s}, Videos::None},
        {201, u"Demo Show"_s, u"series"_s, 2023, u"english"_s, u"logos/show.png"_s, 900201, comedySeries,
         std::nullopt, u"8.0"_s, u"7.9"_s, u"Three flatmates run a radio station from their kitchen."_s,
         {u"Lena Demo"_s, u"Kiran Demo"_s}, Videos::Trailer},
    };
    return all;
}

// Returns null for an unknown id, so callers have to check.
const Title *titleById(qint64 id)
{
    for (const Title &title : titles()) {
        if (title.id == id)
            return &title;
    }
    return nullptr;
}

// TMDB numbers films and series separately, so the id alone does not identify a title: 900201
// finds the show as "series" but gives null as "movie".
const Title *titleByTmdbId(qint64 tmdbId, const QString &type)
{
    for (const Title &title : titles()) {
        if (title.tmdbId == tmdbId && title.type == type)
            return &title;
    }
    return nullptr;
}

} // namespace DemoTitles
