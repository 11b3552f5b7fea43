/*
 * Maps request path pieces to a file on disk in two steps: each piece is checked as text, then the
 * joined path is resolved, links included, and compared with the resolved root.
 */
#include "media_folder.h"

#include <QFileInfo>

namespace DemoPortalDetail {

namespace {

bool isSafePathPiece(const QString &piece)
{
    return !piece.isEmpty() && !piece.startsWith(u'.') && !piece.contains(u'/') && !piece.contains(u'\\')
        && !piece.contains(QChar(0));
}

} // namespace

MediaFolder::MediaFolder(QString dir)
    : _dir(std::move(dir))
{
}

std::variant<QString, HttpResponse> MediaFolder::find(const QStringList &pieces) const
{
    if (pieces.isEmpty())
        return HttpResponse::text(404);
    for (const QString &piece : pieces)
        if (!isSafePathPiece(piece))
            return HttpResponse::text(400, "Refusing a path outside the media folder\n");

    const QString root = QFileInfo(_dir).canonicalFilePath();
    if (root.isEmpty())
        return HttpResponse::text(404);
    const QString path = QFileInfo(root + u'/' + pieces.join(u'/')).canonicalFilePath();
    // Comparing with the slash keeps a sibling such as /srv/media2 from matching the root
    // /srv/media; a missing file resolves to an empty path.
    if (path.isEmpty() || !path.startsWith(root + u'/') || !QFileInfo(path).isFile())
        return HttpResponse::text(404);
    return path;
}

} // namespace DemoPortalDetail
