#pragma once

#include <QJsonDocument>
#include <QString>
#include <QUrl>

namespace DemoPortalDetail {

// The catalog API's answer to the actor search (task=actorlist) for a name: the actor with the
// films of DemoTitles they play in, `perPage` to a page, in one of the shapes actor searches
// come in, chosen by the person (DemoPeople::Person::filmography):
//
// | Actor                  | Answer                          | Film list          | Film id  | Poster                          |
// |------------------------|---------------------------------|--------------------|----------|---------------------------------|
// | Arjun Demo, Sara Demo  | [actor]                         | "actor_movies_list"| movie_id | movie_poster, absolute          |
// | Mira Demo, Kiran Demo  | {"data": [actor]}               | "actorMoviesList"  | id       | movie_poster, "/art/poster/..." |
// | Ravi Demo              | {"data": {"data": [actor]}}     | "actor_movies_list"| id       | thumbnail, absolute             |
// | Lena Demo              | {"data": {"items": [actor]}}    | "actorMoviesList"  | movie_id | thumbnail, "art/poster/..."     |
//
// Relative posters are below the media base URL ("https://127.0.0.1:PORT/media/"). A film
// without a poster (Demo Classic) has no poster key. Films of odd ids carry their release date
// in full ("2023-03-08"), the others only the year ("2022"). Any other name gets [] (no films).
QJsonDocument actorFilmography(const QString &name, int page, int perPage, const QUrl &httpsBase);

} // namespace DemoPortalDetail
