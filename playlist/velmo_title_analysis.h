#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What the screens show about an entry beyond its name, URL and group, read out of the name or the
// URL on demand: quality, season and episode, size, file type, catch-up date and title, special
// event. Stateless and free of side effects; no operation fails for any text.
//
// The patterns follow ECMAScript regular expressions in non-unicode mode: \d is an ASCII digit,
// \s the ECMAScript white-space set, the first match is the leftmost one, and case-insensitive
// patterns fold ASCII letters only. Lower-casing the text uses the full Unicode mapping (so "İ"
// lower-cases to "i" + U+0307 and the Kelvin sign to "k"). Trimming uses TextWhitespace.
namespace VelmoService {

// The first of these substrings of the lower-cased text decides: "4k", "bluray", "blu-ray" give
// "4K"; "1080p", "fhd", "hd" give "FHD"; "720p" gives "HD"; "predvd", "hq" give "PreDVD"; "dvd"
// gives "DVD"; anything else "SD".
[[nodiscard]] QString detectQuality(QStringView text);

// The first S(\d+), case-insensitive, upper-cased ("s01e02" gives "S01"). Not bound to words.
[[nodiscard]] std::optional<QString> extractSeason(QStringView text);

// The first E(\d+), case-insensitive, upper-cased ("S01e07" gives "E07").
[[nodiscard]] std::optional<QString> extractEpisodeNumber(QStringView text);

// The first S(\d+)E(\d+), case-insensitive, upper-cased ("s02e10" gives "S02E10").
[[nodiscard]] std::optional<QString> extractSeasonEpisode(QStringView text);

// The first (\d+\.?\d*)\s?(GB|MB), case-insensitive, as the number and the upper-cased unit
// without the space ("1.4 gb" gives "1.4GB").
[[nodiscard]] std::optional<QString> extractFileSize(QStringView text);

// The value of the first [?&]name=([^&]+), case-sensitive, decoded as a URI component (UTF-8
// percent escapes; "+" stays "+"). A value that cannot be decoded (a "%" without two hexadecimal
// digits, or escapes that are not UTF-8) comes back as it stands in the URL, undecoded: callers
// search it and show it, and a raw name is more use to them than none.
[[nodiscard]] std::optional<QString> extractNameFromUrl(QStringView url);

// Everything after the last "." of the name parameter (or of the whole URL when it has none),
// lower-cased; nothing without a dot or with the dot last. A query string is not removed
// ("film.mkv?t=1" gives "mkv?t=1").
[[nodiscard]] std::optional<QString> getFileExtension(QStringView url);

// True when the lower-cased text contains ".avi", ".wmv", ".flv", ".divx" or ".xvid".
[[nodiscard]] bool isProblematicFormat(QStringView text);

// True when the lower-cased name contains "special event" ("Special Events" too).
[[nodiscard]] bool isSpecialEventItem(QStringView name);

// A dated recording: never a special event; otherwise a DD-MM-YYYY date, a "Mon.DD.YYYY" date, or
// an S..E.. token in a name with at least two " - " separators.
[[nodiscard]] bool isCatchupItem(QStringView name);

// The first DD-MM-YYYY date as written, else the first "Mon.DD.YYYY" date as DD-MM-YYYY.
[[nodiscard]] std::optional<QString> extractCatchupDate(QStringView name);

// "DD-MM-YYYY" as "Mon D, YYYY" (plain integers, no leading zeros); the input unchanged unless it
// has three "-"-separated integers with a month from 1 to 12. The day is not checked.
[[nodiscard]] QString formatCatchupDate(QStringView date);

// The show of a catch-up name. The name is cleaned first: a trailing ".mp4", ".mkv", ".avi",
// ".mov" or ".webm" is dropped, every \s*\d{2}-\d{2}-\d{4}\s* is removed (the words on both sides
// are joined without a space), the rest is trimmed, and a "-" then left alone at either end goes
// too, with the white space beside it ("CNN - News - 05-01-2024" gives "CNN - News", not
// "CNN - News -"). The result is the cleaned name's part after the first " - " (a channel, a show
// and a date give the show), else the whole cleaned name; nothing when that is empty.
[[nodiscard]] std::optional<QString> extractCatchupTitle(QStringView name);

// The first " - "-separated part that is not the special-event marker, trimmed; nothing with
// fewer than two parts or when every part holds the marker.
[[nodiscard]] std::optional<QString> extractSpecialEventChannel(QStringView name);

// The event title: of the name cleaned as for extractCatchupTitle, the parts from the third on,
// joined again by " - " (so a title holding " - " comes back whole); with two parts the second;
// with one part the cleaned name.
[[nodiscard]] QString extractSpecialEventTitle(QStringView name);

} // namespace VelmoService
