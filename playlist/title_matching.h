#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// The small pattern primitives the title analysis is built from, hand-written so that a scan of a
// 300,000-entry playlist allocates (almost) nothing. They reproduce what the ECMAScript regular
// expressions of the title analysis do, in non-unicode mode:
// - \d is an ASCII digit, \s the ECMAScript white-space set (TextWhitespace::isRegExpSpace);
// - case-insensitive matching folds ASCII letters only: a non-ASCII letter never matches an ASCII
//   pattern letter (the long s U+017F does not match "s", the Kelvin sign does not match "k");
// - a search returns the leftmost match.
namespace TitleMatching {

[[nodiscard]] constexpr bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The character with an ASCII capital letter made small; every other character as it is.
[[nodiscard]] constexpr char16_t foldedAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// True when text holds, at pos, the ASCII pattern (written in lower case), ASCII letters compared
// without case.
[[nodiscard]] inline bool matchesAsciiAt(QStringView text, qsizetype pos, QLatin1StringView lowerPattern)
{
    if (pos < 0 || text.size() - pos < lowerPattern.size())
        return false;
    for (qsizetype i = 0; i < lowerPattern.size(); ++i) {
        if (foldedAscii(text[pos + i].unicode()) != char16_t(uchar(lowerPattern[i].toLatin1())))
            return false;
    }
    return true;
}

// End of the run of ASCII digits that starts at pos (pos itself when there is none).
[[nodiscard]] qsizetype digitRunEnd(QStringView text, qsizetype pos);

// The text trimmed as the player trims everywhere (TextWhitespace), as a view.
[[nodiscard]] QStringView trimmedView(QStringView text);

// The text without a trailing video extension: \.(mkv|mp4|avi|mov|webm)$, case-insensitive.
[[nodiscard]] QStringView withoutVideoExtension(QStringView text);

// The text lower-cased with the full Unicode mapping (U+0130 gives "i" + U+0307, the Kelvin sign
// "k"), for substring tests with lower-case ASCII needles. ASCII text is not copied: it is folded
// while it is searched. Any other text goes through QString::toLower (which leaves out only the
// context rule for a word-final capital sigma: that changes Greek results, never an ASCII test).
class LowerCasedText
{
public:
    explicit LowerCasedText(QStringView text);
    LowerCasedText(const LowerCasedText &) = delete;
    LowerCasedText &operator=(const LowerCasedText &) = delete;

    [[nodiscard]] bool contains(QLatin1StringView lowerNeedle) const { return firstContained({&lowerNeedle, 1}) == 0; }
    // The index of the first needle, in the order given, that occurs anywhere in the text; -1
    // when none does. One pass over the text, whatever the number of needles.
    [[nodiscard]] qsizetype firstContained(std::span<const QLatin1StringView> lowerNeedles) const;

private:
    QString _lowered; // only for text that is not ASCII
    QStringView _view;
};

// The text lower-cased with the full Unicode mapping, as a string.
[[nodiscard]] QString lowerCased(QStringView text);

// Where \d{2}-\d{2}-\d{4} first matches at or after from; -1 when it does not.
[[nodiscard]] qsizetype findDashedDate(QStringView text, qsizetype from = 0);
inline constexpr qsizetype dashedDateLength = 10;

// Where the separator " - " next occurs at or after from; -1 when it does not. Walking with
// from = previous + separatorLength splits the text as String.split(" - ") does.
[[nodiscard]] qsizetype findSeparator(QStringView text, qsizetype from = 0);
inline constexpr qsizetype separatorLength = 3;

// The text as a URI component decodes it: every percent escape is a byte, each run of escapes
// must be well-formed UTF-8, "+" stays "+". Nothing when an escape is malformed ("%" without two
// hexadecimal digits after it, or bytes that are not UTF-8).
[[nodiscard]] std::optional<QString> decodeUriComponent(QStringView encoded);

// An optional sign and one or more ASCII digits, within 64 bits; nothing else reads as an integer
// (no white space, no other digits).
[[nodiscard]] std::optional<qint64> readInteger(QStringView text);

// A text split at "-" into exactly three parts that all read as integers, as in DD-MM-YYYY.
[[nodiscard]] std::optional<std::array<qint64, 3>> readDashedIntegers(QStringView text);

} // namespace TitleMatching
