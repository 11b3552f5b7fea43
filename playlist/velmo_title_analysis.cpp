#include "velmo_title_analysis.h"

#include "text_whitespace.h"
#include "title_matching.h"

#include <iterator>

using namespace Qt::StringLiterals;
using namespace TitleMatching;

namespace {

struct Match
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The first LETTER(\d+), case-insensitive (the letter given in lower case).
std::optional<Match> findLetterAndDigits(QStringView text, QLatin1StringView letter)
{
    for (qsizetype pos = 0; pos + 1 < text.size(); ++pos) {
        if (isAsciiDigit(text[pos + 1]) && matchesAsciiAt(text, pos, letter))
            return Match{pos, digitRunEnd(text, pos + 1)};
    }
    return std::nullopt;
}

// The upper-case letter and the digits of a LETTER(\d+) match.
QString letterAndDigits(QChar upperLetter, QStringView text, Match match)
{
    QString result;
    result.reserve(match.end - match.begin);
    result += upperLetter;
    result += text.sliced(match.begin + 1, match.end - match.begin - 1);
    return result;
}

// The first S(\d+)E(\d+), case-insensitive. \d+ is greedy and E is not a digit, so at any start
// the only candidate is: s, every digit that follows, e, every digit that follows.
std::optional<Match> findSeasonEpisode(QStringView text)
{
    for (qsizetype pos = 0; pos + 3 < text.size(); ++pos) {
        if (!isAsciiDigit(text[pos + 1]) || !matchesAsciiAt(text, pos, "s"_L1))
            continue;
        const qsizetype e = digitRunEnd(text, pos + 1);
        if (matchesAsciiAt(text, e, "e"_L1) && e + 1 < text.size() && isAsciiDigit(text[e + 1]))
            return Match{pos, digitRunEnd(text, e + 1)};
    }
    return std::nullopt;
}

constexpr QLatin1StringView monthNames[] = {"jan"_L1, "feb"_L1, "mar"_L1, "apr"_L1, "may"_L1, "jun"_L1,
                                            "jul"_L1, "aug"_L1, "sep"_L1, "oct"_L1, "nov"_L1, "dec"_L1};

struct MonthDate
{
    qsizetype pos = 0; // of the month name; the day follows at pos + 4 and the year at pos + 7
    int month = 0;     // 1 to 12
};

// The first (Jan|...|Dec)\.(\d{2})\.(\d{4}), case-insensitive.
std::optional<MonthDate> findMonthDate(QStringView text)
{
    constexpr qsizetype length = 11; // "Mon.DD.YYYY"
    for (qsizetype pos = 0; pos + length <= text.size(); ++pos) {
        if (text[pos + 3] != u'.' || text[pos + 6] != u'.' || digitRunEnd(text, pos + 4) < pos + 6
            || digitRunEnd(text, pos + 7) < pos + 11)
            continue;
        for (int month = 0; month < int(std::size(monthNames)); ++month) {
            if (matchesAsciiAt(text, pos, monthNames[month]))
                return MonthDate{pos, month + 1};
        }
    }
    return std::nullopt;
}

// The first (\d+\.?\d*)\s?(GB|MB|gb|mb), case-insensitive, as the number and the unit's start.
// Giving back a digit, the dot or the space never lets the unit match where the greedy take did
// not (each leaves a digit, a dot or a space where the unit would start), so each start position
// has one candidate; and every start inside the same leading digit run has the same one.
struct SizeMatch
{
    Match number;
    qsizetype unit = 0;
};
std::optional<SizeMatch> findFileSize(QStringView text)
{
    for (qsizetype pos = 0; pos < text.size();) {
        if (!isAsciiDigit(text[pos])) {
            ++pos;
            continue;
        }
        const qsizetype integerEnd = digitRunEnd(text, pos);
        qsizetype numberEnd = integerEnd;
        if (numberEnd < text.size() && text[numberEnd] == u'.')
            numberEnd = digitRunEnd(text, numberEnd + 1);
        const bool spaceBeforeUnit = numberEnd < text.size() && TextWhitespace::isRegExpSpace(text[numberEnd].unicode());
        const qsizetype unit = spaceBeforeUnit ? numberEnd + 1 : numberEnd;
        if (matchesAsciiAt(text, unit, "gb"_L1) || matchesAsciiAt(text, unit, "mb"_L1))
            return SizeMatch{{pos, numberEnd}, unit};
        pos = integerEnd;
    }
    return std::nullopt;
}

// ASCII text upper-cased. Every case-insensitive pattern here matches ASCII characters only, so
// this is the full Unicode mapping for the matches it is used on.
QString upperCasedAscii(QStringView text)
{
    QString upper = text.toString();
    for (QChar &c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return upper;
}

bool isLoneDash(QStringView text, qsizetype dash, qsizetype neighbour)
{
    return text[dash] == u'-' && (text.size() == 1 || TextWhitespace::isWhitespace(text[neighbour].unicode()));
}

// A "-" that stands alone at either end, with the white space beside it: what is left of
// "Channel - Show - DD-MM-YYYY" once the date is gone.
QStringView withoutLoneEndDashes(QStringView text)
{
    if (!text.isEmpty() && isLoneDash(text, text.size() - 1, text.size() - 2))
        text = trimmedView(text.first(text.size() - 1));
    if (!text.isEmpty() && isLoneDash(text, 0, 1))
        text = trimmedView(text.sliced(1));
    return text;
}

// Shared first steps of the catch-up and special-event titles: drop a trailing video extension,
// remove every \s*\d{2}-\d{2}-\d{4}\s* (the words around it are joined without a space), trim,
// and drop a lone dash left at either end.
QString cleanedTitleText(QStringView name)
{
    const QStringView text = withoutVideoExtension(name);
    QString joined;
    qsizetype copied = 0;
    for (qsizetype pos = 0, date; (date = findDashedDate(text, pos)) >= 0;) {
        // The leftmost match starts at the white space before the leftmost date; the previous
        // match took all the white space after it, so the run cannot reach back past pos.
        qsizetype begin = date;
        while (begin > pos && TextWhitespace::isRegExpSpace(text[begin - 1].unicode()))
            --begin;
        qsizetype end = date + dashedDateLength;
        while (end < text.size() && TextWhitespace::isRegExpSpace(text[end].unicode()))
            ++end;
        joined += text.sliced(copied, begin - copied);
        copied = pos = end;
    }
    if (copied == 0)
        return withoutLoneEndDashes(trimmedView(text)).toString();
    joined += text.sliced(copied);
    return withoutLoneEndDashes(trimmedView(joined)).toString();
}

} // namespace

QString VelmoService::detectQuality(QStringView text)
{
    // In the order they are tested: the first one present decides.
    static constexpr QLatin1StringView substrings[] = {"4k"_L1,  "bluray"_L1, "blu-ray"_L1, "1080p"_L1, "fhd"_L1,
                                                       "hd"_L1,  "720p"_L1,   "predvd"_L1,  "hq"_L1,    "dvd"_L1};
    static const QString qualities[] = {u"4K"_s,  u"4K"_s, u"4K"_s,     u"FHD"_s,    u"FHD"_s,
                                        u"FHD"_s, u"HD"_s, u"PreDVD"_s, u"PreDVD"_s, u"DVD"_s};
    static_assert(std::size(substrings) == std::size(qualities));
    const qsizetype first = LowerCasedText(text).firstContained(substrings);
    return first < 0 ? u"SD"_s : qualities[first];
}

std::optional<QString> VelmoService::extractSeason(QStringView text)
{
    const auto match = findLetterAndDigits(text, "s"_L1);
    if (!match)
        return std::nullopt;
    return letterAndDigits(u'S', text, *match);
}

std::optional<QString> VelmoService::extractEpisodeNumber(QStringView text)
{
    const auto match = findLetterAndDigits(text, "e"_L1);
    if (!match)
        return std::nullopt;
    return letterAndDigits(u'E', text, *match);
}

std::optional<QString> VelmoService::extractSeasonEpisode(QStringView text)
{
    const auto match = findSeasonEpisode(text);
    if (!match)
        return std::nullopt;
    return upperCasedAscii(text.sliced(match->begin, match->end - match->begin));
}

std::optional<QString> VelmoService::extractFileSize(QStringView text)
{
    const auto match = findFileSize(text);
    if (!match)
        return std::nullopt;
    QString size = text.sliced(match->number.begin, match->number.end - match->number.begin).toString();
    size += upperCasedAscii(text.sliced(match->unit, 2));
    return size;
}

std::optional<QString> VelmoService::extractNameFromUrl(QStringView url)
{
    for (qsizetype pos = 0; pos + 6 < url.size(); ++pos) {
        if ((url[pos] != u'?' && url[pos] != u'&') || url[pos + 6] == u'&'
            || url.sliced(pos + 1, 5) != "name="_L1)
            continue;
        const qsizetype valueEnd = url.indexOf(u'&', pos + 6);
        const QStringView value = url.sliced(pos + 6, (valueEnd < 0 ? url.size() : valueEnd) - pos - 6);
        return decodeUriComponent(value).value_or(value.toString());
    }
    return std::nullopt;
}

std::optional<QString> VelmoService::getFileExtension(QStringView url)
{
    const std::optional<QString> name = extractNameFromUrl(url);
    const QStringView source = name ? QStringView(*name) : url;
    const qsizetype dot = source.lastIndexOf(u'.');
    if (dot < 0 || dot == source.size() - 1)
        return std::nullopt;
    return lowerCased(source.sliced(dot + 1));
}

bool VelmoService::isProblematicFormat(QStringView text)
{
    static constexpr QLatin1StringView extensions[] = {".avi"_L1, ".wmv"_L1, ".flv"_L1, ".divx"_L1, ".xvid"_L1};
    return LowerCasedText(text).firstContained(extensions) >= 0;
}

bool VelmoService::isSpecialEventItem(QStringView name)
{
    return LowerCasedText(name).contains("special event"_L1);
}

bool VelmoService::isCatchupItem(QStringView name)
{
    // A special-event name is never one; that test is the dearest, so it comes last.
    const auto looksDated = [name] {
        if (findDashedDate(name) >= 0 || findMonthDate(name))
            return true;
        if (!findSeasonEpisode(name))
            return false;
        const qsizetype firstSeparator = findSeparator(name);
        return firstSeparator >= 0 && findSeparator(name, firstSeparator + separatorLength) >= 0;
    };
    return looksDated() && !isSpecialEventItem(name);
}

std::optional<QString> VelmoService::extractCatchupDate(QStringView name)
{
    if (const qsizetype date = findDashedDate(name); date >= 0)
        return name.sliced(date, dashedDateLength).toString();
    const auto monthDate = findMonthDate(name);
    if (!monthDate)
        return std::nullopt;
    return u"%1-%2-%3"_s.arg(name.sliced(monthDate->pos + 4, 2))
        .arg(monthDate->month, 2, 10, QChar(u'0'))
        .arg(name.sliced(monthDate->pos + 7, 4));
}

QString VelmoService::formatCatchupDate(QStringView date)
{
    static const QString months[] = {u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                     u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    const auto parts = readDashedIntegers(date);
    if (!parts || (*parts)[1] < 1 || (*parts)[1] > 12)
        return date.toString();
    const auto [day, month, year] = *parts;
    return u"%1 %2, %3"_s.arg(months[month - 1]).arg(day).arg(year);
}

std::optional<QString> VelmoService::extractCatchupTitle(QStringView name)
{
    const QString cleaned = cleanedTitleText(name);
    const qsizetype firstSeparator = findSeparator(cleaned);
    if (firstSeparator >= 0) {
        const qsizetype start = firstSeparator + separatorLength;
        const qsizetype next = findSeparator(cleaned, start);
        return trimmedView(QStringView(cleaned).sliced(start, (next < 0 ? cleaned.size() : next) - start)).toString();
    }
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

std::optional<QString> VelmoService::extractSpecialEventChannel(QStringView name)
{
    if (findSeparator(name) < 0)
        return std::nullopt;
    for (qsizetype start = 0;;) {
        const qsizetype next = findSeparator(name, start);
        const QStringView part = trimmedView(name.sliced(start, (next < 0 ? name.size() : next) - start));
        if (!LowerCasedText(part).contains("special event"_L1))
            return part.toString();
        if (next < 0)
            return std::nullopt;
        start = next + separatorLength;
    }
}

QString VelmoService::extractSpecialEventTitle(QStringView name)
{
    const QString cleaned = cleanedTitleText(name);
    const qsizetype firstSeparator = findSeparator(cleaned);
    if (firstSeparator < 0)
        return cleaned;
    const qsizetype secondSeparator = findSeparator(cleaned, firstSeparator + separatorLength);
    const qsizetype rest = (secondSeparator < 0 ? firstSeparator : secondSeparator) + separatorLength;
    return trimmedView(QStringView(cleaned).sliced(rest)).toString();
}
