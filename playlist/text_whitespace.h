#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// White space as the player trims it everywhere: Unicode White_Space plus the byte-order mark
// U+FEFF (QString::trimmed does not count the mark).
namespace TextWhitespace {

[[nodiscard]] bool isWhitespace(char32_t c);
// The white-space class \s of regular expressions: the same set without U+0085 (NEL).
[[nodiscard]] inline bool isRegExpSpace(char32_t c)
{
    return c != 0x85 && isWhitespace(c);
}
[[nodiscard]] QString trimmed(QStringView text);

// The same trim over UTF-8 bytes, without decoding; the input must be valid UTF-8.
[[nodiscard]] QByteArrayView trimmedUtf8(QByteArrayView text);

} // namespace TextWhitespace
