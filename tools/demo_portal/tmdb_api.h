#pragma once

#include "demo_titles.h"
#include "remote_fake.h"

#include <QString>

namespace DemoPortalDetail {

// TMDB's API v3 at "/tmdb/3" (base URL "https://127.0.0.1:PORT/tmdb/3"), for the TMDB ids of
// DemoTitles: "/movie/{id}" ({"id", "title", "overview", "release_date", "poster_path",
// "backdrop_path", "vote_average"}), "/tv/{id}" (the same with "name" and "first_air_date") and
// their "/videos" ({"id", "results": [{"site", "key", "type", "name", ...}]}: a YouTube trailer
// after a Vimeo trailer and a YouTube featurette, only a YouTube teaser, or nothing, as
// DemoTitles::Title::videos says). Every request needs "Authorization: Bearer {token}" (401
// otherwise); an id that is not one of its kind, and any other path, answers 404.
class TmdbApi : public RemoteFake
{
public:
    explicit TmdbApi(QString accessToken);

    // The image files of a title on TMDB's image server (TmdbImages), with a leading "/".
    static QString posterFile(const DemoTitles::Title &title);
    static QString backdropFile(const DemoTitles::Title &title);
    static double voteAverage(const DemoTitles::Title &title);

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    QString _accessToken;
};

} // namespace DemoPortalDetail
