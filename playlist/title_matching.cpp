/*
 * Low-level text routines for titles: trimming, extension removal, needle search, date and
 * separator lookup, percent-decoding and strict integer reading. The searches return positions,
 * with -1 for no match, and the readers return nothing on malformed input. Several results are
 * views into the argument, so the caller's text must outlive them. ASCII text takes a cheaper path
 * without Qt's full lower-casing.
 */
#include "title_matching.h"

#include "text_whitespace.h"
#include "utf8_validation.h"

#include <QStringAlgorithms>
#include <QVarLengthArray>

using namespace Qt::StringLiterals;
using namespace TitleMatching;

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Appends well-formed UTF-8. Not QString::fromUtf8: it drops a byte-order mark at the start, and
// an escaped U+FEFF is part of the value like any other character.
void appendValidUtf8(QString &out, QByteArrayView utf8)
{
    // Continuation bytes are read without a bounds check, so the input must have passed the UTF-8
    // check first.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            out += QChar(char16_t(lead));
            continue;
        }
        const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // The mask keeps the lead's payload bits: for E2 82 AC there are two continuations, the
        // mask is 0x0F, and the result is U+20AC.
        char32_t codePoint = lead & (0x3F >> continuations);
        for (int i = 0; i < continuations; ++i)
            codePoint = (codePoint << 6) | (*p++ & 0x3F);
        out += QChar::fromUcs4(codePoint);
    }
}

} // namespace

// The end is exclusive, and pos itself comes back when no digit stands there: "12-05" from 0 gives
// 2.
qsizetype TitleMatching::digitRunEnd(QStringView text, qsizetype pos)
{
    while (pos < text.size() && isAsciiDigit(text[pos]))
        ++pos;
    return pos;
}

QStringView TitleMatching::trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && TextWhitespace::isWhitespace(text[begin].unicode()))
        ++begin;
    while (end > begin && TextWhitespace::isWhitespace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView TitleMatching::withoutVideoExtension(QStringView text)
{
    for (const QLatin1StringView extension : {"mp4"_L1, "mkv"_L1, "avi"_L1, "mov"_L1, "webm"_L1}) {
        // Where the dot would have to be: "a.mp4" has 5 characters, so 5 - 3 - 1 = 1. A negative
        // value means the text is too short. At most one extension is removed.
        const qsizetype dot = text.size() - extension.size() - 1;
        if (dot >= 0 && text[dot] == u'.' && matchesAsciiAt(text, dot + 1, extension))
            return text.first(dot);
    }
    return text;
}

TitleMatching::LowerCasedText::LowerCasedText(QStringView text)
    : _view(text)
{
    // Only non-ASCII text is copied and lowered here. ASCII text stays a view of the caller's
    // characters and is folded during the search, so it must outlive this object.
    if (!QtPrivate::isAscii(text)) {
        _lowered = text.toString().toLower();
        _view = _lowered;
    }
}

// Returns the index of the first needle in list order that occurs anywhere, not the one that
// occurs earliest in the text. Needles must be non-empty, since their first character is read
// unchecked.
qsizetype TitleMatching::LowerCasedText::firstContained(std::span<const QLatin1StringView> lowerNeedles) const
{
    // Positions whose character starts no needle are passed over with one bit test.
    quint64 startsNeedle[2] = {};
    for (const QLatin1StringView needle : lowerNeedles) {
        const uchar first = uchar(needle.front().toLatin1());
        // Two 64-bit words cover the 128 ASCII codes: "m" is 109, so word 1, bit 45. A needle
        // starting outside ASCII would index past them.
        startsNeedle[first >> 6] |= quint64(1) << (first & 63);
    }
    const qsizetype none = qsizetype(lowerNeedles.size());
    qsizetype best = none;
    // After a hit only needles earlier in the list can improve the result, and index 0 ends the
    // scan. With needles "a", "b" and text "b a", best goes from 2 to 1 to 0.
    for (qsizetype pos = 0; pos < _view.size() && best > 0; ++pos) {
        const char16_t c = foldedAscii(_view[pos].unicode());
        // The range test has to come first, as it keeps the table index within its two words.
        if (c >= 0x80 || !((startsNeedle[c >> 6] >> (c & 63)) & 1))
            continue;
        for (qsizetype i = 0; i < best; ++i) {
            const QLatin1StringView needle = lowerNeedles[size_t(i)];
            if (needle.front() == QLatin1Char(char(c)) && matchesAsciiAt(_view, pos, needle)) {
                best = i;
                break;
            }
        }
    }
    return best == none ? -1 : best;
}

QString TitleMatching::lowerCased(QStringView text)
{
    // Full lower-casing can change the length, which the in-place loop below could not handle.
    if (!QtPrivate::isAscii(text))
        return text.toString().toLower();
    QString lowered(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(lowered.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldedAscii(text[i].unicode());
    return lowered;
}

qsizetype TitleMatching::findDashedDate(QStringView text, qsizetype from)
{
    const auto digitsAt = [&](qsizetype pos, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            if (!isAsciiDigit(text[pos + i]))
                return false;
        }
        return true;
    };
    // Checks only the shape, two digits, two digits, four digits: "99-99-9999" matches too.
    // Neighbouring characters are not looked at, so "112-05-2024" matches at 1.
    for (qsizetype pos = from; pos + dashedDateLength <= text.size(); ++pos) {
        if (text[pos + 2] == u'-' && text[pos + 5] == u'-' && digitsAt(pos, 2) && digitsAt(pos + 3, 2)
            && digitsAt(pos + 6, 4))
            return pos;
    }
    return -1;
}

qsizetype TitleMatching::findSeparator(QStringView text, qsizetype from)
{
    // The position is that of the blank before the dash; a dash without blanks on both sides is no
    // separator.
    return text.indexOf(QStringView(u" - "), from);
}

std::optional<QString> TitleMatching::decodeUriComponent(QStringView encoded)
{
    qsizetype pos = encoded.indexOf(u'%');
    if (pos < 0)
        return encoded.toString();
    QString decoded;
    decoded.reserve(encoded.size());
    decoded.append(encoded.first(pos));
    QVarLengthArray<char, 64> bytes;
    while (pos < encoded.size()) {
        if (encoded[pos] != u'%') {
            decoded.append(encoded[pos++]);
            continue;
        }
        // A run of escapes is one UTF-8 byte sequence: a character split between an escape and
        // a plain character is malformed, as it is for decodeURIComponent.
        bytes.clear();
        while (pos < encoded.size() && encoded[pos] == u'%') {
            // Both hex digits must exist: a text ending in "%4" is malformed.
            if (pos + 2 >= encoded.size())
                return std::nullopt;
            const int high = hexValue(encoded[pos + 1]);
            const int low = hexValue(encoded[pos + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.append(char(high * 16 + low));
            pos += 3;
        }
        const QByteArrayView run(bytes.constData(), bytes.size());
        // "%C3%A9" decodes to one character, while "%C3" alone fails the whole text. A "+" is kept
        // as it is, not turned into a blank.
        if (Utf8Validation::firstInvalidByte(run))
            return std::nullopt;
        appendValidUtf8(decoded, run);
    }
    return decoded;
}

std::optional<qint64> TitleMatching::readInteger(QStringView text)
{
    qsizetype pos = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-'))
        ++pos;
    // A lone sign or an empty text is no number.
    if (pos == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        if (!isAsciiDigit(text[pos]))
            return std::nullopt;
        // Digits build up as a positive value and the sign is applied last, so the negation cannot
        // overflow and the lowest result is -9223372036854775807.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, text[pos].unicode() - u'0', &value))
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::array<qint64, 3>> TitleMatching::readDashedIntegers(QStringView text)
{
    const qsizetype firstDash = text.indexOf(u'-');
    const qsizetype secondDash = firstDash < 0 ? -1 : text.indexOf(u'-', firstDash + 1);
    // Exactly two dashes are required, so no part can be negative: "-5-1-2" has three and gives
    // nothing.
    if (secondDash < 0 || text.indexOf(u'-', secondDash + 1) >= 0)
        return std::nullopt;
    const auto first = readInteger(text.first(firstDash));
    // In "1--2" the middle part is empty and readInteger refuses it; "5-1-2024" gives 5, 1 and
    // 2024, as part lengths are free here.
    const auto second = readInteger(text.sliced(firstDash + 1, secondDash - firstDash - 1));
    const auto third = readInteger(text.sliced(secondDash + 1));
    if (!first || !second || !third)
        return std::nullopt;
    return std::array<qint64, 3>{*first, *second, *third};
}
