/*
 * Builds the demo portal's JSON answer to an actor search. The person found by name decides the
 * shape. One pass over the demo titles then picks the films of the asked page and turns each into
 * an object whose keys and poster form suit that shape, and the list is wrapped with its actor in
 * the matching envelope.
 */
#include "actor_filmography.h"

#include "demo_art.h"
#include "demo_people.h"
#include "demo_titles.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using DemoPeople::Filmography;

namespace DemoPortalDetail {

namespace {

QJsonObject movieOf(const DemoTitles::Title &title, Filmography shape, const QUrl &httpsBase)
{
    // The id key and the poster key are grouped differently, so across the four shapes each
    // pairing of the two occurs once.
    const bool movieIdKey = shape == Filmography::TopLevelArray || shape == Filmography::NestedItems;
    const bool wholeDate = title.id % 2 != 0;
    QJsonObject movie{
        {movieIdKey ? u"movie_id"_s : u"id"_s, DemoTitles::numberOrText(title.id, title.id)},
        {u"title"_s, title.title},
        {u"release_date"_s, wholeDate ? u"%1-03-08"_s.arg(title.year) : QString::number(title.year)},
    };
    if (!title.poster.isEmpty()) {
        const QString path = DemoArt::path(DemoArt::Kind::Poster, QString::number(title.id)); // "/media/art/..."
        // The media base already ends in "/media/", so a relative poster must not bring that part
        // again.
        const QString belowMedia = path.sliced(u"/media"_s.size());                             // "/art/..."
        const bool movieKey = shape == Filmography::TopLevelArray || shape == Filmography::DataArray;
        QString poster;
        // The path starts with a slash, so httpsBase has to come without one at its end.
        switch (shape) {
        case Filmography::TopLevelArray:
        case Filmography::NestedData: poster = httpsBase.toString() + path; break;
        case Filmography::DataArray: poster = belowMedia; break;
        case Filmography::NestedItems: poster = belowMedia.sliced(1); break;
        }
        movie.insert(movieKey ? u"movie_poster"_s : u"thumbnail"_s, poster);
    }
    DemoTitles::insertRatings(&movie, title);
    return movie;
}

} // namespace

// A known actor asked for a page past the last one still gets the actor object, with an empty film
// list.
QJsonDocument actorFilmography(const QString &name, int page, int perPage, const QUrl &httpsBase)
{
    const DemoPeople::Person *person = DemoPeople::personByName(name.trimmed());
    if (!person)
        return QJsonDocument(QJsonArray());
    const Filmography shape = person->filmography;
    QJsonArray movies;
    qsizetype index = 0;
    // Pages count from 1: page 2 with 20 films to a page covers the indexes 20 to 39.
    const qsizetype first = qsizetype(page - 1) * perPage;
    for (const DemoTitles::Title &title : DemoTitles::titles()) {
        if (title.type != u"movie" || !title.cast.contains(person->name))
            continue;
        if (index >= first && index < first + perPage)
            movies.append(movieOf(title, shape, httpsBase));
        // Counts the matching films of other pages too; if only appended films counted, every page
        // after the first would stay empty.
        ++index;
    }
    const bool camelCase = shape == Filmography::DataArray || shape == Filmography::NestedItems;
    const QJsonObject actor{{u"name"_s, person->name}, {camelCase ? u"actorMoviesList"_s : u"actor_movies_list"_s, movies}};
    const QJsonArray actors{actor};
    switch (shape) {
    case Filmography::TopLevelArray: return QJsonDocument(actors);
    case Filmography::DataArray: return QJsonDocument(QJsonObject{{u"data"_s, actors}});
    // The total is that of the actors in the answer, not of their films.
    case Filmography::NestedData:
        return QJsonDocument(QJsonObject{{u"data"_s, QJsonObject{{u"data"_s, actors}, {u"total"_s, 1}}}});
    case Filmography::NestedItems:
        return QJsonDocument(QJsonObject{{u"data"_s, QJsonObject{{u"items"_s, actors}, {u"total"_s, 1}}}});
    }
    return QJsonDocument(actors);
}

} // namespace DemoPortalDetail
