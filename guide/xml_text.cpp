/*
 * Finds a guide's encoding in its XML declaration, turns its bytes into a QString and replaces the
 * references in a text. The encoding that declaredEncoding() gives is what decode() takes, and
 * decodeEntities() works on text already decoded. For each "&" with a ";" close behind it, it asks
 * referenceText(), which leaves numeric references to characterReference().
 */
#include "xml_text.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// What windows-1252 puts at 0x80 to 0x9F (0 where it has nothing: those stay as Latin-1 has them).
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char32_t> characterReference(QStringView digits, bool hex)
{
    // Eight digits fit a uint in hex (FFFFFFFF) as in decimal (99999999). Leading zeros count
    // among the eight.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // Zero, values past U+10FFFF and the surrogates D800 to DFFF are no characters, so such a
    // reference stays in the text as it was written.
    const bool allowed = ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    return allowed ? std::optional<char32_t>(value) : std::nullopt;
}

// The text that the reference `name` (between "&" and ";") stands for, or nothing.
std::optional<QString> referenceText(QStringView name)
{
    if (name == u"amp")
        return u"&"_s;
    if (name == u"lt")
        return u"<"_s;
    if (name == u"gt")
        return u">"_s;
    if (name == u"quot")
        return u"\""_s;
    if (name == u"apos")
        return u"'"_s;
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    // "#xE9" skips two characters and reads "E9" as hex, 233; "#233" skips one and gives the same
    // character.
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const std::optional<char32_t> code = characterReference(name.sliced(hex ? 2 : 1), hex);
    if (!code)
        return std::nullopt;
    return QString::fromUcs4(&*code, 1);
}

} // namespace

namespace XmlText {

std::optional<XmlEncoding> declaredEncoding(QByteArrayView head)
{
    // The byte order mark goes first, or the declaration would not be found at the very start.
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    if (!head.startsWith("<?xml"))
        return XmlEncoding::Utf8;
    const qsizetype end = head.indexOf("?>");
    static const QRegularExpression encoding(uR"(\sencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"_s);
    // The search ends at "?>", so that an encoding="..." further on in the text is not taken for
    // the declaration's.
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(end < 0 ? head : head.first(end)));
    if (!match.hasMatch())
        return XmlEncoding::Utf8;
    const QString name = match.captured(1).toLower();
    if (name == u"utf-8" || name == u"utf8")
        return XmlEncoding::Utf8;
    if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"latin1" || name == u"latin-1"
        || name == u"us-ascii" || name == u"ascii")
        return XmlEncoding::Latin1;
    if (name == u"windows-1252" || name == u"cp1252")
        return XmlEncoding::Windows1252;
    return std::nullopt;
}

QString decode(QByteArrayView bytes, XmlEncoding encoding)
{
    switch (encoding) {
    case XmlEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case XmlEncoding::Latin1:
        return QString::fromLatin1(bytes);
    case XmlEncoding::Windows1252: {
        QString text = QString::fromLatin1(bytes);
        for (QChar &c : text) {
            // fromLatin1() gives each byte the code point of the same number, so the byte value
            // less 0x80 is the index into the table: 0x80 takes entry 0, U+20AC.
            if (c.unicode() >= 0x80 && c.unicode() <= 0x9F && windows1252High[c.unicode() - 0x80] != 0)
                c = QChar(windows1252High[c.unicode() - 0x80]);
        }
        return text;
    }
    }
    return {};
}

QString decodeEntities(const QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    // The end of the source text already copied to `out`; it moves only when a reference is
    // replaced, so unknown ones are copied along with the text around them.
    qsizetype done = 0;
    while (amp >= 0) {
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        // The longest reference is "&#x10FFFF;" or a few more digits: no search beyond that.
        if (semicolon > amp && semicolon - amp <= 12) {
            if (const std::optional<QString> replacement = referenceText(QStringView(text).sliced(amp + 1, semicolon - amp - 1))) {
                out += QStringView(text).sliced(done, amp - done);
                out += *replacement;
                done = semicolon + 1;
            }
        }
        // Goes on after a replaced reference, else one character further: in "&&amp;" the name
        // "&amp" is unknown, then the second "&" starts "amp", and the result is "&&".
        amp = text.indexOf(u'&', std::max(done, amp + 1));
    }
    out += QStringView(text).sliced(done);
    return out;
}

} // namespace XmlText
