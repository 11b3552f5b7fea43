#pragma once

#include "remote_fake.h"

#include <QString>
#include <QUrl>

namespace DemoPortalDetail {

// The catalog API at "/catalog/api" (base URL "https://127.0.0.1:PORT/catalog/"). Every request
// names the API with option=com_jsonapi, format=json and version=v2 (400 otherwise) and carries
// the catalog's digest (403 without it or with another).
//
// task=movies|series with user, page, per_page (positive, 400 otherwise) and optionally year,
// language, category and sort ("added,DESC" newest additions first, "added,ASC"; 400 for any
// other) answers {"data": [title]}: the films or the series of DemoTitles that pass the filters,
// in the order added. A title carries id, title, year, thumbnail, cover, tmdb_id, the ratings
// rating, imdb_rating and tmdb_rating (texts) as far as it has them, plot and files. Their forms
// vary as a catalog's rows do:
// - ids of odd titles are numbers, of even ones texts; so are their tmdb_ids;
// - films' years are texts, series' numbers; Demo Classic's year is "0" and The Broken Mirror's
//   null, and neither is found by any year;
// - The Broken Mirror's tmdb_id is the text "null" and it has a thumbnail but no cover; Demo
//   Classic has neither; the others have absolute URLs of pictures of DemoArt.
// The category 202 (films: "4K Movies") and 82 (series: "TV Shows") are long shelves instead:
// 1,000 generated titles each ("Shelf Film 0001" ..., ids from 10001; "Shelf Show 0001" ...,
// ids from 20001), so 50 pages of 20 without further filters. Their years run from 2000 to 2025
// and their languages through 54, 55, 56 and 77; they have no tmdb_id.
//
// task=actorlist with username, page, per_page and name answers the actor search: see
// ActorFilmography.
class CatalogApiPortal : public RemoteFake
{
public:
    struct Config
    {
        QString digest;
        QUrl httpsBase; // of the pictures
    };

    explicit CatalogApiPortal(Config config);

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    Config _config;
};

} // namespace DemoPortalDetail
