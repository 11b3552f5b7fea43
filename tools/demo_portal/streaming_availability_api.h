#pragma once

#include "remote_fake.h"

#include <QString>
#include <QUrl>

namespace DemoPortalDetail {

// The Streaming Availability API at "/streaming-availability" (base URL
// "https://127.0.0.1:PORT/streaming-availability"). Its search, "/shows/search/title?title=..&
// country=..&show_type=movie|series&output_language=..", needs the headers "X-RapidAPI-Key" (the
// key) and "X-RapidAPI-Host" (the host of the base URL, 127.0.0.1): 403 without either or with
// another; a title or country missing, or another show type, is 400. It finds the titles of
// DemoTitles of that type whose name holds the searched text (any letter case), except The Broken
// Mirror, which streams nowhere, and answers in the three forms the search comes in:
// - series: {"shows": [...]};
// - Demo Classic: its show alone, as a single object;
// - any other film: an array.
// A list that finds anything begins with a decoy: a show of another TMDB id ("{title} (Fan Edit)"),
// for the player to pass over by the id it asked for. A show has "tmdbId" ("movie/900101",
// "series/900201"), title, overview, releaseYear (or firstAirYear), imdbId, genres, rating, the
// portal's pictures in "imageSet" (Demo Classic has none) and "streamingOptions" by country:
// "us" (a rent, a buy and an offer without type of one service, and a subscription of another),
// "gb" (free and an add-on) and "in" (a service known only by its id); Demo Classic only "in"
// (rent and buy). Prices come as texts and as numbers. Demo Voyage's show lists its trailer
// ("trailers": a Vimeo one and a YouTube one); the others leave the trailer to TMDB. Each offer's
// "link" is a page of this fake, "/streaming-availability/watch/{service}/{tmdb id}", which
// answers a small HTML page to anyone.
class StreamingAvailabilityApi : public RemoteFake
{
public:
    struct Config
    {
        QString apiKey;
        QUrl httpsBase;
    };

    explicit StreamingAvailabilityApi(Config config);

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    [[nodiscard]] HttpResponse search(const HttpRequest &request) const;

    Config _config;
};

} // namespace DemoPortalDetail
