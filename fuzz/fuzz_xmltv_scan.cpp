// The guide's programmes are found where the guide's pattern finds them: the hand-written scanner
// against the pattern itself, on any text cut into two pieces anywhere. Also decodes each match's
// title and times.

#include "quiet_messages.h"
#include "utf8_validation.h"
#include "xml_text.h"
#include "xmltv_scanner.h"
#include "xmltv_time.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using Found = QList<QStringList>;

Found byPattern(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(<programme start="([0-9]{14})\s*([+-][0-9]{4})"\s*stop="([0-9]{14})\s*([+-][0-9]{4})"\s*channel="([^"]+)">\s*<title[^>]*>([^<]*)</title>(?:\s*<desc[^>]*>([^<]*)</desc>)?)re"),
        QRegularExpression::UseUnicodePropertiesOption);
    Found found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.append({m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6)});
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (silenceQtMessages(), true);
    (void)quiet;
    if (size < 2)
        return 0;
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    const qsizetype cut = (qsizetype(data[0]) << 8 | data[1]) % (text.size() + 1);

    Found scanned;
    const auto keep = [&scanned](const XmltvScanner::Match &m) {
        scanned.append({QString::fromUtf8(m.start), QString::fromUtf8(m.startOffset), QString::fromUtf8(m.stop),
                        QString::fromUtf8(m.stopOffset), QString::fromUtf8(m.channel), QString::fromUtf8(m.title)});
        (void)xmltvInstant(m.start, m.startOffset);
        (void)xmltvInstant(m.stop, m.stopOffset);
        (void)XmlText::decodeEntities(XmlText::decode(m.title, XmlEncoding::Utf8));
    };
    const XmltvScanner scanner(XmlEncoding::Utf8);
    const qsizetype done = scanner.scan(text.first(cut), false, keep);
    if (done < 0 || done > cut)
        std::abort();
    if (scanner.scan(text.sliced(done), true, keep) != text.size() - done)
        std::abort();

    // The pattern reads text: only well-formed UTF-8 without the two spaces PCRE judges otherwise.
    if (Utf8Validation::firstInvalidByte(text) || text.contains("\xC2\x85") || text.contains("\xEF\xBB\xBF"))
        return 0;
    if (byPattern(QString::fromUtf8(text)) != scanned)
        std::abort();
    return 0;
}
