/*
 * Draws PNG pictures on demand and keeps them in a cache. route maps a path that isEndpoint
 * accepted to a shape and a width, and picture does the rest: it takes the name from the file
 * name, draws and encodes the picture unless _made holds it, and answers 200 or 304 by the tag.
 * draw derives its colours from a hash of the name alone, so a picture dropped from the cache is
 * drawn the same again.
 */
#include "demo_art.h"

#include "png_encoder.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr int stripeWidth = 24; // pixels, across the stripes

struct Rgb
{
    double red, green, blue; // 0 to 1
};

// FNV-1a: the same on every run, unlike qHash.
quint32 nameHash(const QString &name)
{
    quint32 hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

Rgb fromHsv(double hue, double saturation, double value)
{
    // In each sixth of the hue circle one channel is at chroma, one in between and one at 0, and
    // base lifts all three. Hue 90 gives sector 1.5: green gets chroma and red half of it.
    const double chroma = value * saturation;
    const double sector = std::fmod(hue / 60.0, 6.0);
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2.0) - 1));
    const double base = value - chroma;
    const int which = int(sector);
    const double r = which == 0 || which == 5 ? chroma : which == 1 || which == 4 ? second : 0;
    const double g = which == 1 || which == 2 ? chroma : which == 0 || which == 3 ? second : 0;
    const double b = which == 3 || which == 4 ? chroma : which == 2 || which == 5 ? second : 0;
    return {r + base, g + base, b + base};
}

char channel(double value)
{
    // By way of quint8, since values above 127 don't fit a signed char.
    return char(quint8(std::lround(std::clamp(value, 0.0, 1.0) * 255)));
}

QByteArray draw(const QString &name, int width, int height)
{
    const quint32 hash = nameHash(name);
    const double hue = hash % 360;
    const Rgb top = fromHsv(hue, 0.55, 0.85);
    // The lower hue lies 40 to 119 degrees further on, wrapped at 360: a top hue of 350 with a
    // step of 60 gives 50.
    const Rgb bottom = fromHsv(std::fmod(hue + 40 + (hash >> 16) % 80, 360.0), 0.75, 0.35);
    QByteArray rgb(qsizetype(width) * height * 3, Qt::Uninitialized);
    char *pixel = rgb.data();
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? double(y) / (height - 1) : 0;
        const Rgb row{top.red + (bottom.red - top.red) * t, top.green + (bottom.green - top.green) * t,
                      top.blue + (bottom.blue - top.blue) * t};
        for (int x = 0; x < width; ++x) {
            // The sum x + y is constant along a diagonal, so a stripe is 24 pixels wide within a
            // row and shifts one pixel to the left with each row down.
            const double light = ((x + y) / stripeWidth) % 2 == 0 ? 0.08 : 0;
            *pixel++ = channel(row.red + light);
            *pixel++ = channel(row.green + light);
            *pixel++ = channel(row.blue + light);
        }
    }
    return rgb;
}

int heightOf(DemoArt::Shape shape, int width)
{
    // Whole-number arithmetic: a width of 300 gives 450 for a portrait, 640 gives 360 for a
    // landscape.
    switch (shape) {
    case DemoArt::Shape::Portrait: return width * 3 / 2;
    case DemoArt::Shape::Landscape: return width * 9 / 16;
    case DemoArt::Shape::Square: return width;
    }
    return width;
}

bool namesTag(const QByteArray &ifNoneMatch, const QByteArray &etag)
{
    // The tags made here are hex digits in quotes, so splitting at commas can't cut one in two.
    for (const QByteArray &tag : ifNoneMatch.split(',')) {
        const QByteArray trimmed = tag.trimmed();
        if (trimmed == "*" || trimmed == etag || trimmed == "W/" + etag)
            return true;
    }
    return false;
}

} // namespace

QString DemoArt::path(Kind kind, const QString &name)
{
    const QString folder = kind == Kind::Poster ? u"poster"_s : kind == Kind::Cover ? u"cover"_s : u"logo"_s;
    return u"/media/art/%1/%2.png"_s.arg(folder, name);
}

bool DemoArt::isEndpoint(const QStringList &pathSegments)
{
    return (pathSegments.size() == 4 && pathSegments[0] == u"media" && pathSegments[1] == u"art")
        || (pathSegments.size() == 2 && pathSegments[0] == u"people");
}

HttpResponse DemoArt::route(const QStringList &pathSegments, const HttpRequest &request)
{
    const QString &file = pathSegments.constLast();
    if (pathSegments[0] == u"people")
        return picture(request, file, Shape::Square, 240);
    // The third segment exists because isEndpoint lets only four-segment paths through besides the
    // people's; a kind not listed here ends in 404.
    const QString &kind = pathSegments[2];
    if (kind == u"poster")
        return picture(request, file, Shape::Portrait, 300);
    if (kind == u"cover")
        return picture(request, file, Shape::Landscape, 640);
    if (kind == u"logo")
        return picture(request, file, Shape::Square, 128);
    return HttpResponse::text(404);
}

HttpResponse DemoArt::picture(const HttpRequest &request, const QString &fileName, Shape shape, int width)
{
    if (fileName.size() <= 4 || !fileName.endsWith(u".png"))
        return HttpResponse::text(404);
    const QString name = fileName.chopped(4);
    const int height = heightOf(shape, width);
    // The size is part of the key because one name serves several shapes: the poster of 101 is
    // "101 300x450", its cover "101 640x360".
    const QString key = u"%1 %2x%3"_s.arg(name).arg(width).arg(height);
    Png png;
    if (const Png *made = _made.object(key)) {
        png = *made;
    } else {
        png.bytes = encodePng(width, height, draw(name, width, height));
        png.etag = '"' + QCryptographicHash::hash(png.bytes, QCryptographicHash::Sha1).toHex().left(20) + '"';
        // The cache takes ownership and may delete the entry, even at once if its cost exceeds the
        // limit; the answer therefore uses the local copy.
        _made.insert(key, new Png(png), png.bytes.size());
    }
    const bool unchanged = namesTag(request.header("if-none-match"), png.etag);
    HttpResponse response = unchanged ? HttpResponse::content(304, {}, {})
                                      : HttpResponse::content(200, "image/png", png.bytes);
    response.addHeader("Cache-Control", "public, max-age=86400");
    response.addHeader("ETag", png.etag);
    return response;
}

} // namespace DemoPortalDetail
