/*
 * Converts between local paths, outside input and "file:" addresses, with fromPath as the one
 * place where such an address is built.
 */
#include "local_playlist_address.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

bool LocalPlaylistAddress::isLocal(const QString &address)
{
    return address.startsWith(u"file:"_s, Qt::CaseInsensitive);
}

QString LocalPlaylistAddress::pathOf(const QString &address)
{
    return QUrl(address).toLocalFile();
}

QString LocalPlaylistAddress::fromOutside(const QString &fileOrUrl, const QString &workingDirectory)
{
    const QString text = fileOrUrl.trimmed();
    if (text.startsWith(u"http://"_s, Qt::CaseInsensitive) || text.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return text;
    // Goes to a path and back, so the address comes out cleaned and encoded like one from a typed
    // path.
    if (isLocal(text))
        return fromPath(pathOf(text));
    // An absolute path ignores the working directory; "a.m3u" in "/music" becomes "/music/a.m3u".
    return fromPath(QDir(workingDirectory).absoluteFilePath(text));
}

QString LocalPlaylistAddress::fromPath(const QString &path)
{
    // Encoded, so that a name holding "#", "?" or "%" comes back as the same path.
    return QUrl::fromLocalFile(QDir::cleanPath(path)).toString(QUrl::FullyEncoded);
}

QString LocalPlaylistAddress::defaultName(const QString &address)
{
    // Only the last extension goes: "news.hd.m3u" gives "news.hd".
    return QFileInfo(pathOf(address)).completeBaseName();
}
