#pragma once

#include "remote_fake.h"

#include <QString>

namespace DemoPortalDetail {

// The portal's "latest" banner lists below "/kodi/web/continue_watchlist/", of the titles of
// DemoTitles, with TMDB image paths (TmdbApi's files, on TmdbImages):
// - "latest_banner_movies.php": {"movies": [...]}, the films, newest first, each with local_id,
//   title, overview, poster_path, backdrop_path, release_date, vote_average and tmdb_id; then an
//   entry without a title, which the player drops;
// - "latest_banner_series.php": {"series": [...]}, the series, with first_air_date instead;
// - "latest_banner_episode.php": {"series": [...]}, the series with their "next_episode"
//   (still_path, overview, air_date two days from today, season and episode numbers) and a
//   "rating" besides "vote_average".
// Their forms vary: local_id, vote_average and tmdb_id are numbers for titles of odd ids and
// texts for even ones; image paths of odd ids begin with "/", of even ones not; Demo Voyage's
// poster_path is already a whole URL of the image server, Demo Classic has no poster_path and
// Demo Film Three no backdrop_path; Demo Classic's vote_average is "n/a".
class BannerFeeds : public RemoteFake
{
public:
    explicit BannerFeeds(QString tmdbImageBase); // "https://127.0.0.1:PORT/tmdb-images"

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    QString _tmdbImageBase;
};

} // namespace DemoPortalDetail
