#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QCache>
#include <QString>
#include <QStringList>

namespace DemoPortalDetail {

// The pictures of the portal's title APIs: posters, covers, service logos, people and TMDB's
// images, drawn in the portal's own process (no media needs to be generated) as PNG images:
// a gradient with diagonal stripes in colours that come from the picture's name, so that each
// title, person or service looks the same every time and different from the others.
//
// The portal's own pictures are served at "/media/art/{poster|cover|logo}/{name}.png" (2:3 at
// 300 pixels wide, 16:9 at 640, square at 128; below the media base URL, so relative paths such
// as "art/poster/101.png" reach them too) and "/people/{name}.png" (square, 240). Every picture
// is cacheable for a day and carries an ETag; a request naming it in If-None-Match is answered
// 304.
class DemoArt
{
public:
    enum class Shape {
        Portrait,  // 2:3
        Landscape, // 16:9
        Square,
    };
    enum class Kind { Poster, Cover, Logo };

    // "/media/art/{kind}/{name}.png"
    static QString path(Kind kind, const QString &name);
    static bool isEndpoint(const QStringList &pathSegments);
    [[nodiscard]] HttpResponse route(const QStringList &pathSegments, const HttpRequest &request);

    // The picture of a file name "{name}.png", `width` pixels wide; 404 for other names.
    [[nodiscard]] HttpResponse picture(const HttpRequest &request, const QString &fileName, Shape shape, int width);

private:
    struct Png
    {
        QByteArray bytes;
        QByteArray etag;
    };
    QCache<QString, Png> _made{32 * 1024 * 1024}; // by name and size; the cost is in bytes
};

} // namespace DemoPortalDetail
