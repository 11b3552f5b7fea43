#pragma once

#include "demo_art.h"
#include "remote_fake.h"

namespace DemoPortalDetail {

// TMDB's image server at "/tmdb-images" (base URL "https://127.0.0.1:PORT/tmdb-images"):
// "/t/p/w500/{file}.png" and "/t/p/w780/{file}.png", that many pixels wide, for any file name
// (TmdbApi names them); a name that begins with "poster" is a 2:3 picture, any other 16:9.
class TmdbImages : public RemoteFake
{
public:
    explicit TmdbImages(DemoArt &art);

    [[nodiscard]] QString faultWord() const override;
    [[nodiscard]] bool isEndpoint(const QStringList &pathSegments) const override;
    [[nodiscard]] HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) override;

private:
    DemoArt &_art;
};

} // namespace DemoPortalDetail
