/*
 * Maps a file name's suffix, in any letter case, to the Content-Type to send with it.
 */
#include "content_types.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

QByteArray contentTypeForFileName(const QString &fileName)
{
    // The suffix is what follows the last dot, so "Demo.S01E01.1080p.MP4" gives "mp4"; a name
    // without a dot gives an empty one and falls through to the generic type.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"m3u")
        return "audio/mpegurl";
    if (suffix == u"m3u8")
        return "application/vnd.apple.mpegurl";
    if (suffix == u"ts")
        return "video/mp2t";
    if (suffix == u"mp4")
        return "video/mp4";
    if (suffix == u"mkv")
        return "video/x-matroska";
    if (suffix == u"avi")
        return "video/x-msvideo";
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"srt" || suffix == u"txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

} // namespace DemoPortalDetail
