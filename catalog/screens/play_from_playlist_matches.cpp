/*
 * Matches a catalog title against playlist entries and derives from each entry's text the labels,
 * seasons and order to show. findMatches() picks the entries; usesSeasonView() then decides
 * whether groupBySeason() is needed, which files each entry under its seasonKey() and has
 * orderEpisodes() sort every season. Labels start from entryText(): shownName() cleans it up, and
 * episodeLabel() keeps what follows the marker. Season and episode numbers are compared as strings
 * of digits, so a long run of digits cannot overflow.
 */
#include "play_from_playlist_matches.h"

#include "text_whitespace.h"
#include "title_matching.h"
#include "velmo_title_analysis.h"

#include <QHash>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace TitleMatching;

namespace {

bool isRegExpSpace(QChar c)
{
    return TextWhitespace::isRegExpSpace(c.unicode());
}

qsizetype spaceRunEnd(QStringView text, qsizetype pos)
{
    while (pos < text.size() && isRegExpSpace(text[pos]))
        ++pos;
    return pos;
}

// True when "(" four digits ")" stand at pos.
bool isYearInParentheses(QStringView text, qsizetype pos)
{
    // Two parentheses and four digits. The length test comes first because it keeps the indexing
    // below within the text. A fifth digit fails the last test: in "(19955)" a digit stands where
    // the ")" must be.
    constexpr qsizetype length = 6;
    return text.size() - pos >= length && text[pos] == u'(' && digitRunEnd(text, pos + 1) >= pos + 5
        && text[pos + 5] == u')';
}

bool isAsciiHexDigit(QChar c)
{
    const char16_t u = foldedAscii(c.unicode());
    return isAsciiDigit(c) || (u >= u'a' && u <= u'f');
}

// Percent escapes decoded run by run: a run of well-formed escapes that is UTF-8 is decoded, any
// other run, and a "%" without two hexadecimal digits after it, is kept as written.
QString decodedLeniently(QStringView text)
{
    QString decoded;
    decoded.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype percent = text.indexOf(u'%', pos);
        if (percent < 0) {
            decoded += text.sliced(pos);
            break;
        }
        decoded += text.sliced(pos, percent - pos);
        // Adjacent escapes are taken as one run because a UTF-8 character may span several:
        // "%C3%A9" is a single "é" and could not be decoded escape by escape.
        qsizetype end = percent;
        while (end + 2 < text.size() && text[end] == u'%' && isAsciiHexDigit(text[end + 1])
               && isAsciiHexDigit(text[end + 2]))
            end += 3;
        // Only the "%" is consumed, so what follows is scanned again: "%%41" gives "%A".
        if (end == percent) {
            decoded += u'%';
            pos = percent + 1;
            continue;
        }
        const QStringView run = text.sliced(percent, end - percent);
        // One bad byte keeps its whole run as written: "%41%FF" stays as it is, although "%41"
        // alone would give "A".
        decoded += decodeUriComponent(run).value_or(run.toString());
        pos = end;
    }
    return decoded;
}

// Where the ASCII marker first occurs in the text, ASCII letters compared without case; -1 when
// it does not.
qsizetype indexOfAscii(QStringView text, const QString &marker)
{
    // The view below only points into this array, so the array must live as long as the search.
    const QByteArray lower = marker.toLower().toLatin1();
    const QLatin1StringView pattern(lower);
    for (qsizetype pos = 0; pos + pattern.size() <= text.size(); ++pos) {
        if (matchesAsciiAt(text, pos, pattern))
            return pos;
    }
    return -1;
}

bool isSeparator(QChar c)
{
    return c == u'-' || c == u'.' || c == u'_';
}

// The text without its leading [-._\s]+, every run of [-._]+ one blank, trimmed.
QString separatorsAsBlanks(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && (isSeparator(text[pos]) || isRegExpSpace(text[pos])))
        ++pos;
    QString out;
    out.reserve(text.size() - pos);
    bool inRun = false;
    // Only separators are merged; blanks are copied one by one. "A._B" gives "A B", while "A - B"
    // comes out with three blanks.
    for (; pos < text.size(); ++pos) {
        const bool separator = isSeparator(text[pos]);
        if (!separator)
            out += text[pos];
        else if (!inRun)
            out += u' ';
        inRun = separator;
    }
    return TextWhitespace::trimmed(out);
}

// Compares the numbers two runs of ASCII digits write, however long: negative, zero or positive.
int compareNumbers(QStringView a, QStringView b)
{
    const auto withoutLeadingZeros = [](QStringView digits) {
        qsizetype zeros = 0;
        while (zeros < digits.size() && digits[zeros] == u'0')
            ++zeros;
        return digits.sliced(zeros);
    };
    a = withoutLeadingZeros(a);
    b = withoutLeadingZeros(b);
    // Without leading zeros the longer number is the larger, and at equal length text order is
    // numeric order: "010" against "9" becomes "10" against "9" and is decided by length. "0" and
    // "00" both become empty and compare equal.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

QString PlayFromPlaylistMatches::bareTitle(QStringView title)
{
    QString bare;
    bare.reserve(title.size());
    qsizetype pos = 0;
    while (pos < title.size()) {
        // The leftmost match starts at the first blank of the run before the year, if any.
        const qsizetype year = spaceRunEnd(title, pos);
        if (isYearInParentheses(title, year)) {
            // The blanks on both sides go with the year and nothing takes their place: "A (1995)
            // B" gives "AB".
            pos = spaceRunEnd(title, year + 6);
            continue;
        }
        // A run of blanks with no year after it is copied whole; otherwise one character is
        // copied. The maximum guarantees progress where there is no blank, since `year` equals
        // `pos` there.
        const qsizetype kept = std::max(year, pos + 1);
        bare += title.sliced(pos, kept - pos);
        pos = kept;
    }
    return TextWhitespace::trimmed(bare);
}

bool PlayFromPlaylistMatches::isPlayable(QStringView url)
{
    static const QStringList neverMatched{u"srt"_s, u"avi"_s, u"wmv"_s, u"flv"_s};
    const std::optional<QString> extension = VelmoService::getFileExtension(url);
    return !extension || !neverMatched.contains(*extension);
}

QList<VelmoPlaylistItem> PlayFromPlaylistMatches::findMatches(const VelmoPlaylist &playlist, const QString &title)
{
    const QString full = TextWhitespace::trimmed(title);
    const QString bare = bareTitle(full);
    const QString fullLower = lowerCased(full);
    const QString bareLower = lowerCased(bare);
    // Short titles would be found inside too many unrelated names: "Saw (2004)" leaves "Saw", 3
    // characters, and gets no loose pass. The condition also stops a title that is only a year,
    // whose bare form is empty and thus contained in every name.
    const bool loosePass = bare.size() > 3;
    // One walk through the playlist gathers both passes; the loose one counts only when the
    // strict one found nothing.
    QList<VelmoPlaylistItem> strict;
    QList<VelmoPlaylistItem> loose;
    for (const VelmoPlaylistItem &item : playlist) {
        const QString name = item.name();
        const QString lower = lowerCased(trimmedView(name));
        // An entry with the exact name that is not playable is dropped here; it does not fall
        // through to the loose list. Once `strict` holds an entry, loose ones are no longer
        // gathered, and those gathered earlier are discarded at the end.
        if (lower == fullLower || lower == bareLower) {
            if (isPlayable(item.url()))
                strict.append(item);
        } else if (loosePass && strict.isEmpty() && lower.contains(bareLower) && isPlayable(item.url())) {
            loose.append(item);
        }
    }
    return strict.isEmpty() ? loose : strict;
}

QString PlayFromPlaylistMatches::entryText(QStringView url)
{
    return VelmoService::extractNameFromUrl(url).value_or(url.toString());
}

bool PlayFromPlaylistMatches::usesSeasonView(const QList<VelmoPlaylistItem> &matches)
{
    return std::any_of(matches.cbegin(), matches.cend(), [](const VelmoPlaylistItem &item) {
        return VelmoService::extractSeasonEpisode(entryText(item.url())).has_value();
    });
}

QString PlayFromPlaylistMatches::shownName(QStringView url)
{
    const QString text = entryText(url);
    QString shown = withoutVideoExtension(text).toString();
    // This must precede the percent decoding, or an escaped plus would be lost as well:
    // "Tom%2BJerry+2" gives "Tom+Jerry 2".
    shown.replace(u'+', u' ');
    return decodedLeniently(shown);
}

QString PlayFromPlaylistMatches::seasonKey(QStringView url)
{
    return VelmoService::extractSeason(entryText(url)).value_or(u"S01"_s);
}

QList<PlayFromPlaylistMatches::Season> PlayFromPlaylistMatches::groupBySeason(const QList<VelmoPlaylistItem> &matches)
{
    QList<Season> seasons;
    // Season key to index in `seasons`. Indexes stay right while the list grows, where pointers to
    // its elements might not; after the sort below they are stale and must not be used.
    QHash<QString, qsizetype> positions;
    for (const VelmoPlaylistItem &item : matches) {
        const QString key = seasonKey(item.url());
        auto found = positions.constFind(key);
        if (found == positions.cend()) {
            found = positions.insert(key, seasons.size());
            seasons.append({key, {}});
        }
        seasons[*found].episodes.append(item);
    }
    // The first character of a key, its "S", is skipped, so a key may not be empty. Keys are
    // unique and the text breaks ties in number ("S01" before "S1"), so the order is fully
    // determined without a stable sort.
    std::sort(seasons.begin(), seasons.end(), [](const Season &a, const Season &b) {
        const int byNumber = compareNumbers(QStringView(a.key).sliced(1), QStringView(b.key).sliced(1));
        return byNumber != 0 ? byNumber < 0 : a.key < b.key;
    });
    for (Season &season : seasons)
        season.episodes = orderEpisodes(std::move(season.episodes));
    return seasons;
}

QList<VelmoPlaylistItem> PlayFromPlaylistMatches::orderEpisodes(QList<VelmoPlaylistItem> entries)
{
    // Holds the marker beside its entry, so that it is extracted once per entry and not in every
    // comparison.
    struct Keyed
    {
        std::optional<QString> digits; // of the episode marker
        VelmoPlaylistItem item;
    };
    QList<Keyed> keyed;
    keyed.reserve(entries.size());
    for (VelmoPlaylistItem &item : entries) {
        std::optional<QString> marker = VelmoService::extractEpisodeNumber(entryText(item.url()));
        // Drops the letter: "E03" leaves "03" for compareNumbers().
        if (marker)
            marker->remove(0, 1);
        keyed.append({std::move(marker), std::move(item)});
    }
    // Two entries without digits compare equal, and the stable sort leaves them in playlist order:
    // E9, no marker, E10 becomes E10, E9, no marker.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (!a.digits || !b.digits)
            return a.digits && !b.digits;
        return compareNumbers(*a.digits, *b.digits) > 0;
    });
    QList<VelmoPlaylistItem> ordered;
    ordered.reserve(keyed.size());
    for (Keyed &entry : keyed)
        ordered.append(std::move(entry.item));
    return ordered;
}

QString PlayFromPlaylistMatches::chosenSeason(const QStringList &keys, const QString &current)
{
    if (keys.contains(current))
        return current;
    // groupBySeason() sorts upwards, so with its keys the last one is the season with the highest
    // number.
    return keys.isEmpty() ? QString() : keys.last();
}

QString PlayFromPlaylistMatches::episodeLabel(QStringView url)
{
    const QString text = entryText(url);
    QString shown = shownName(url);
    if (const std::optional<QString> marker = VelmoService::extractSeasonEpisode(text)) {
        // The marker comes from the raw text but is looked up in the shown name, since cleaning
        // and decoding can shift positions. If it is not found there, the whole shown name remains
        // the candidate.
        const qsizetype at = indexOfAscii(shown, *marker);
        if (at >= 0)
            shown = separatorsAsBlanks(QStringView(shown).sliced(at + marker->size()));
    }
    // "Show.S01E03.mkv" has nothing left after its marker, so it becomes "Episode 03". A name that
    // cleaning did not change at all is replaced in the same way.
    if (shown.size() >= 2 && shown != text)
        return shown;
    const std::optional<QString> episode = VelmoService::extractEpisodeNumber(text);
    return episode ? u"Episode "_s + episode->sliced(1) : u"Episode"_s;
}
