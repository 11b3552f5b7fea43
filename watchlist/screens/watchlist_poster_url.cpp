/*
 * Resolves poster addresses by plain prefixing, with no slash added between base and poster.
 */
#include "watchlist_poster_url.h"

using namespace Qt::StringLiterals;

QString fullPosterUrl(const QString &poster, const QString &mediaBaseUrl)
{
    if (poster.isEmpty())
        return {};
    if (poster.startsWith(u"http://"_s) || poster.startsWith(u"https://"_s))
        return poster;
    return mediaBaseUrl + poster;
}
