/*
 * Trims white space from UTF-16 text and from raw UTF-8. The byte version measures one character
 * at a time from either end, and its helpers hand three-byte characters to isWhitespace, while
 * one- and two-byte ones are compared directly. A change to the set therefore has to be made in
 * both places.
 */
#include "text_whitespace.h"

namespace {

// Length of the white-space character that starts at p (0 when there is none). [p, end) is valid UTF-8.
qsizetype whitespaceAt(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    // Bytes 0x80 to 0xBF are continuation bytes and end up here, so a position inside a character
    // never counts as white space.
    if (c < 0xC2 || end - p < 2)
        return 0;
    if (c == 0xC2)
        return (p[1] == 0x85 || p[1] == 0xA0) ? 2 : 0;
    if (end - p < 3)
        return 0;
    // E3 80 80 gives 0x3000, the ideographic space.
    const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | char32_t(p[2] & 0x3F);
    // The upper bound shuts out four-byte leads, whose low bits would otherwise be misread as a
    // three-byte character.
    return (c >= 0xE1 && c <= 0xEF && TextWhitespace::isWhitespace(cp)) ? 3 : 0;
}

// Length of the white-space character that ends just before p, or 0.
qsizetype whitespaceBefore(const unsigned char *begin, const unsigned char *p)
{
    if (p - begin >= 1 && whitespaceAt(p - 1, p) == 1)
        return 1;
    if (p - begin >= 2 && p[-2] == 0xC2 && whitespaceAt(p - 2, p) == 2)
        return 2;
    // The length must be exactly 3: a blank three bytes back would report 1 and does not end at p.
    if (p - begin >= 3 && whitespaceAt(p - 3, p) == 3)
        return 3;
    return 0;
}

} // namespace

bool TextWhitespace::isWhitespace(char32_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

QString TextWhitespace::trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Single UTF-16 units suffice, because no character of the set needs a surrogate pair.
    while (begin < end && isWhitespace(text[begin].unicode()))
        ++begin;
    while (end > begin && isWhitespace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QByteArrayView TextWhitespace::trimmedUtf8(QByteArrayView text)
{
    const auto *begin = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = begin + text.size();
    while (begin < end) {
        const qsizetype n = whitespaceAt(begin, end);
        if (n == 0)
            break;
        begin += n;
    }
    while (end > begin) {
        const qsizetype n = whitespaceBefore(begin, end);
        if (n == 0)
            break;
        end -= n;
    }
    return {reinterpret_cast<const char *>(begin), end - begin};
}
