/*
 * Shortens addresses for logs and error texts. inText() finds them by pattern and passes each to
 * of(), which builds a new string from chosen pieces instead of cutting from the original, so a
 * piece that is not added explicitly stays out.
 */
#include "redacted_url.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString ellipsis = u"…"_s;

QString redactedPath(const QString &path)
{
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return path.isEmpty() ? QString() : u"/"_s;
    if (segments.first() == u"u")
        return u"/u/"_s + ellipsis;
    if (segments.size() == 1) {
        // "/list.m3u" becomes "/….m3u"; without an extension only "/…" is left.
        const QString suffix = QFileInfo(segments.first()).suffix();
        return u"/"_s + ellipsis + (suffix.isEmpty() ? QString() : u'.' + suffix);
    }
    // "/live/name/word/1.ts" becomes "/…/1.ts".
    return u"/"_s + ellipsis + u'/' + segments.last();
}

} // namespace

QString RedactedUrl::of(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    // A one-letter scheme is a Windows drive: "C:/films/a.mkv" parses with the scheme "c" and must
    // be treated as a path, giving "…/a.mkv". A plain path has no scheme at all.
    if (!url.isValid() || url.scheme().size() < 2 || url.scheme() == u"file") {
        // A local path (or a file: URL): its file's name only.
        const QString name = QFileInfo(url.scheme() == u"file" ? url.path() : address).fileName();
        return ellipsis + u'/' + name;
    }
    QString redacted = url.scheme() + u"://"_s + url.host();
    if (url.port() != -1)
        redacted += u':' + QString::number(url.port());
    redacted += redactedPath(url.path());
    if (url.hasQuery())
        redacted += u'?' + ellipsis;
    return redacted;
}

QString RedactedUrl::inText(const QString &text)
{
    // Punctuation that ends a sentence is not part of the address before it.
    static const QRegularExpression address(u"\\b(?:https?|rtmps?|rtsp|udp|file)://[^\\s'\"<>]*[^\\s'\"<>.,:;!?)\\]]"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // `copied` is where the previous match ended, so the text between addresses passes through
        // unchanged.
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += of(match.captured());
        copied = match.capturedEnd();
    }
    result += QStringView(text).sliced(copied);
    return result;
}
