/*
 * Parses link text strictly and returns an empty optional for whatever fails: a web link comes
 * back whole, a trailer address only as its checked id.
 */
#include "outside_links.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

bool isOnDomain(const QString &host, const QString &domain)
{
    return host == domain || host.endsWith(u'.' + domain);
}

bool isVideoId(const QString &id)
{
    // An address on neither domain, or one without an id, arrives here as an empty text, which the
    // loop below would accept.
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                             || c == u'-' || c == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

std::optional<QUrl> webLinkOf(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // QUrl gives the scheme in lower case.
    if (url.scheme() != u"https"_s && url.scheme() != u"http"_s)
        return std::nullopt;
    return url;
}

std::optional<QString> youTubeVideoIdOf(const QString &trailerUrl)
{
    const QUrl url(trailerUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s)
        return std::nullopt;
    const QString host = url.host().toLower();
    QString id;
    if (isOnDomain(host, u"youtube.com"_s))
        id = QUrlQuery(url).queryItemValue(u"v"_s, QUrl::FullyDecoded);
    else if (isOnDomain(host, u"youtu.be"_s))
        id = url.path(QUrl::FullyDecoded).section(u'/', 1, 1);
    if (!isVideoId(id))
        return std::nullopt;
    return id;
}
