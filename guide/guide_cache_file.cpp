/*
 * Streams a gzip file through GzipInflater into a QSaveFile and checks the text on the way. Every
 * inflated piece passes through one sink, which settles the encoding on the first piece, checks
 * UTF-8 and writes; a refusal there stops the inflating. A return before commit() discards the
 * temporary file.
 */
#include "guide_cache_file.h"

#include "gzip_inflater.h"
#include "utf8_stream_check.h"
#include "xml_text.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace GuideCacheFile {

QString inflateInto(const QString &gzipPath, const QString &cachePath, qint64 limit)
{
    QFile compressed(gzipPath);
    if (!compressed.open(QIODevice::ReadOnly))
        return compressed.errorString();
    QSaveFile cache(cachePath);
    if (!cache.open(QIODevice::WriteOnly))
        return cache.errorString();

    std::optional<XmlEncoding> encoding;
    Utf8StreamCheck utf8;
    QString refused;
    const GzipInflater::Sink write = [&](QByteArrayView text) {
        if (!encoding) {
            encoding = XmlText::declaredEncoding(text.first(std::min<qsizetype>(text.size(), 1024)));
            if (!encoding) {
                refused = u"The guide's encoding is not one the reader knows"_s;
                return false;
            }
        }
        if (*encoding == XmlEncoding::Utf8 && !utf8.feed(text)) {
            refused = u"The guide is not UTF-8 text"_s;
            return false;
        }
        if (cache.write(text.data(), text.size()) != text.size()) {
            refused = cache.errorString();
            return false;
        }
        return true;
    };

    GzipInflater inflater(limit);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = compressed.read(buffer.data(), buffer.size());
        if (read < 0)
            return compressed.errorString();
        if (read == 0)
            break;
        // refused has a text only when the sink said no; otherwise the inflater itself stopped and
        // names the reason.
        if (!inflater.feed(QByteArrayView(buffer.constData(), read), write))
            return refused.isEmpty() ? inflater.error() : refused;
    }
    if (!inflater.finish())
        return inflater.error();
    // Has to come before encoding is dereferenced: the sink sets it, and with nothing inflated the
    // sink may not have run.
    if (inflater.inflatedBytes() == 0)
        return u"The guide is empty"_s;
    if (*encoding == XmlEncoding::Utf8 && !utf8.finish())
        return u"The guide is not UTF-8 text"_s;
    // Only here does the new text take the place of the old cache.
    if (!cache.commit())
        return cache.errorString();
    return {};
}

} // namespace GuideCacheFile
