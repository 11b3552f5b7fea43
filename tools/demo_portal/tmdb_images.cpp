/*
 * Serves poster and backdrop pictures by handing each request to the shared art source, with the
 * width and shape read from the path. The answering method indexes the segments directly and
 * relies on isEndpoint having accepted the path first.
 */
#include "tmdb_images.h"

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

TmdbImages::TmdbImages(DemoArt &art)
    : _art(art)
{
}

QString TmdbImages::faultWord() const
{
    return u"tmdb-images"_s;
}

bool TmdbImages::isEndpoint(const QStringList &pathSegments) const
{
    return pathSegments.size() == 5 && pathSegments[0] == u"tmdb-images" && pathSegments[1] == u"t"
        && pathSegments[2] == u"p" && (pathSegments[3] == u"w500" || pathSegments[3] == u"w780");
}

HttpResponse TmdbImages::answer(const QStringList &pathSegments, const HttpRequest &request)
{
    const QString &file = pathSegments[4];
    // Drops the leading "w", so "w500" gives 500; isEndpoint admits just the two widths.
    const int width = pathSegments[3].sliced(1).toInt();
    const auto shape = file.startsWith(u"poster") ? DemoArt::Shape::Portrait : DemoArt::Shape::Landscape;
    return _art.picture(request, file, shape, width);
}

} // namespace DemoPortalDetail
