// The title analysis: every operation against sample names and URLs, the regular-expression edges
// that decide real results (leftmost matches, ASCII-only case folding, the \s set, full Unicode
// lower-casing), the catch-up dates and the stream variant's JSON form.

#include "stream_variant.h"
#include "velmo_catchup_models.h"
#include "velmo_service.h"
#include "velmo_title_analysis.h"

#include <QJsonDocument>
#include <QMap>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Stands for an absent result, which keeps it apart from an empty text: extractSpecialEventTitle
// gives "" for empty input, not this marker.
const QString none = u"<null>"_s;

// The three overloads bring every result type to text; the return type of the operation picks the
// overload.
QString shown(const QString &text)
{
    return text;
}
QString shown(const std::optional<QString> &text)
{
    return text.value_or(none);
}
QString shown(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// Taking the operation as a template argument makes one plain function for each, all with the same
// signature although the results differ in type. That lets them share a table of function
// pointers.
template<auto operation>
QString applied(QStringView text)
{
    return shown(operation(text));
}

using namespace VelmoService;
// The data rows name an operation as text, and this table leads from the name to the function. A
// new operation needs an entry here before a row can use it.
const QMap<QString, QString (*)(QStringView)> operations = {
    {u"detectQuality"_s, &applied<detectQuality>},
    {u"extractSeason"_s, &applied<extractSeason>},
    {u"extractEpisodeNumber"_s, &applied<extractEpisodeNumber>},
    {u"extractSeasonEpisode"_s, &applied<extractSeasonEpisode>},
    {u"extractFileSize"_s, &applied<extractFileSize>},
    {u"extractNameFromUrl"_s, &applied<extractNameFromUrl>},
    {u"getFileExtension"_s, &applied<getFileExtension>},
    {u"isProblematicFormat"_s, &applied<isProblematicFormat>},
    {u"isSpecialEventItem"_s, &applied<isSpecialEventItem>},
    {u"isCatchupItem"_s, &applied<isCatchupItem>},
    {u"extractCatchupDate"_s, &applied<extractCatchupDate>},
    {u"formatCatchupDate"_s, &applied<formatCatchupDate>},
    {u"extractCatchupTitle"_s, &applied<extractCatchupTitle>},
    {u"extractSpecialEventChannel"_s, &applied<extractSpecialEventChannel>},
    {u"extractSpecialEventTitle"_s, &applied<extractSpecialEventTitle>},
};

// The row name holds both the operation and the input, so a failure line explains itself. The
// input is passed as an argument, never as the format, because many inputs contain percent signs.
void row(const char *operation, const QString &input, const QString &expected)
{
    QTest::addRow("%s: %s", operation, input.toUtf8().constData())
        << QString::fromLatin1(operation) << input << expected;
}

// Each date serves as the label too, and the item is a default one, since only the dates matter to
// the callers. An empty date makes an undated episode.
CatchupGroup showWithDates(const QStringList &dates)
{
    CatchupGroup show;
    for (const QString &date : dates)
        show.episodes.append(CatchupEpisode{date, date, VelmoPlaylistItem()});
    return show;
}

} // namespace

// Most of the checks are one table: operationResults_data names an operation, an input and the
// expected text, and operationResults looks the function up in operations and compares. The
// catch-up slots build upon each other, from CatchupDates::normalisedDate on bare numbers, through
// the latest date of shows and channels, to an episode made from a parsed item. The last slots
// cover the JSON form of StreamVariant, including input it must refuse.
class TestTitleAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void operationResults_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        row("detectQuality", u"Movie 720p"_s, u"HD"_s);
        // "720p" alone gives HD, but with the word HD beside it the result is FHD, so the word
        // outranks the number.
        row("detectQuality", u"Movie 720p HD"_s, u"FHD"_s);
        row("detectQuality", u"Movie BluRay"_s, u"4K"_s);
        // The Blu-Ray mark wins over 1080p, with or without its hyphen.
        row("detectQuality", u"Movie Blu-Ray 1080p"_s, u"4K"_s);
        row("detectQuality", u"Movie HQ"_s, u"PreDVD"_s);
        row("detectQuality", u"Movie PreDVD"_s, u"PreDVD"_s);
        row("detectQuality", u"Movie DVDRip"_s, u"DVD"_s);
        // SD is the answer when no mark is found; the result is never absent in these rows.
        row("detectQuality", u"Movie"_s, u"SD"_s);
        row("detectQuality", u"Movie 4\u212A"_s, u"4K"_s); // the Kelvin sign lower-cases to k
        row("detectQuality", u"Caf\u00E9 1080P"_s, u"FHD"_s);

        // The match may sit inside a word: the final s of "series" and the 1 after it give S1.
        row("extractSeason", u"http://provider.example/series1/12.mkv"_s, u"S1"_s);
        // The leftmost match wins, so S03 is ignored, and the result is upper-cased.
        row("extractSeason", u"show s01e02 S03"_s, u"S01"_s);
        row("extractSeason", u"Show \u017F01"_s, none); // the long s folds to S only in unicode mode
        row("extractSeason", u"Show S"_s, none);
        row("extractEpisodeNumber", u"S01e07"_s, u"E07"_s);
        // Neither e has a digit after it, so there is no episode.
        row("extractEpisodeNumber", u"The 2e E"_s, none);
        row("extractSeasonEpisode", u"s02e10"_s, u"S02E10"_s);
        // The attempt at "S1" fails on the x, and the search goes on to the complete pair further
        // right.
        row("extractSeasonEpisode", u"Show S1x S01E02"_s, u"S01E02"_s);
        row("extractSeasonEpisode", u"Show S01 E02"_s, none);
        row("extractSeasonEpisode", u"Show \u017F01E02"_s, none);

        // One blank between number and unit is allowed and dropped, and the unit is upper-cased.
        row("extractFileSize", u"Film 2.5 GB"_s, u"2.5GB"_s);
        row("extractFileSize", u"Film 700mb"_s, u"700MB"_s);
        row("extractFileSize", u"Film 1.4 gb"_s, u"1.4GB"_s);
        row("extractFileSize", u"Film 2.5\u00A0GB"_s, u"2.5GB"_s);
        // U+FEFF belongs to the \s set, as does U+00A0 in the row before.
        row("extractFileSize", u"Film 4\uFEFFMb"_s, u"4MB"_s);
        row("extractFileSize", u"Film 2.5\u0085GB"_s, none); // NEL is white space to trim, not \s
        // Two blanks are one too many for the match.
        row("extractFileSize", u"Film 2.5  GB"_s, none);
        // From the 1, "1.5" is followed by a dot instead of a unit, so that attempt fails.
        // Starting at the 5, "5." with no decimals is a valid number and "GB" follows.
        row("extractFileSize", u"Film 1.5.GB"_s, u"5.GB"_s);
        row("extractFileSize", u"Film 3. gb"_s, u"3.GB"_s);
        row("extractFileSize", u"Film 2.5 TB"_s, none);

        row("extractNameFromUrl", u"http://h/m/1.mkv?name=Film%20Name.mkv"_s, u"Film Name.mkv"_s);
        // "xname" does not count, since the parameter name must begin right after ? or &. The plus
        // sign is not turned into a space.
        row("extractNameFromUrl", u"http://h/m?xname=a&name=b+c"_s, u"b+c"_s);
        // An empty value does not match, so the next name parameter is used.
        row("extractNameFromUrl", u"http://h/m?name=&name=second"_s, u"second"_s);
        row("extractNameFromUrl", u"http://h/m?Name=a"_s, none);
        row("extractNameFromUrl", u"http://h/m.mkv"_s, none);
        // The value ends at the &, and its bytes are decoded as UTF-8 after the percent escapes.
        row("extractNameFromUrl", u"http://h/m?name=%C3%A9t%C3%A9&x=1"_s, u"\u00E9t\u00E9"_s);
        row("extractNameFromUrl", u"http://h/m?name=%EF%BB%BFa%F0%9F%8E%AC"_s, u"\uFEFFa\U0001F3AC"_s);
        // When an escape is broken or the bytes are not valid UTF-8, the raw value comes back as a
        // whole, as in the rows that follow, rather than half decoded.
        row("extractNameFromUrl", u"http://h/m?name=50%"_s, u"50%"_s);
        row("extractNameFromUrl", u"http://h/m?name=%zz.avi"_s, u"%zz.avi"_s);
        row("extractNameFromUrl", u"http://h/m?name=%E9t%E9"_s, u"%E9t%E9"_s);         // Latin-1, not UTF-8
        row("extractNameFromUrl", u"http://h/m?name=%ED%A0%80"_s, u"%ED%A0%80"_s);     // a surrogate
        row("extractNameFromUrl", u"http://h/m?name=%C3\u00A9"_s, u"%C3\u00A9"_s);     // split character

        // The name parameter is preferred over the path, and the result is lower-cased.
        row("getFileExtension", u"http://h/m/1?name=Film.Name.MKV"_s, u"mkv"_s);
        row("getFileExtension", u"http://h/film.mkv?t=1"_s, u"mkv?t=1"_s);
        // Once a name parameter is found it decides alone: it has no dot, so the .mkv of the path
        // is not used.
        row("getFileExtension", u"http://h/m/1.mkv?name=NoDot"_s, none);
        row("getFileExtension", u"http://h/film."_s, none);
        // The full Unicode lower case of İ is two characters, i and U+0307, so the result is
        // longer than the input's extension.
        row("getFileExtension", u"MOVIE.AV\u0130"_s, u"avi\u0307"_s);

        row("isProblematicFormat", u"http://h/movie.AVI"_s, u"true"_s);
        // DivX in the name is enough, even though the extension is mkv.
        row("isProblematicFormat", u"Movie.DivX.mkv"_s, u"true"_s);
        row("isProblematicFormat", u"MOVIE.AV\u0130"_s, u"true"_s); // İ lower-cases to i + U+0307
        row("isProblematicFormat", u"movie.av\u0131"_s, u"false"_s); // dotless ı stays itself
        row("isProblematicFormat", u"movie.mkv"_s, u"false"_s);

        row("isSpecialEventItem", u"Special Events - X"_s, u"true"_s);
        row("isSpecialEventItem", u"SPECIAL EVENT"_s, u"true"_s);
        // The words must be joined by a plain space; U+00A0 does not match.
        row("isSpecialEventItem", u"Special\u00A0Event"_s, u"false"_s);

        // A special event is never a catch-up item, even with a date in its name.
        row("isCatchupItem", u"Special Event - 05-01-2024"_s, u"false"_s);
        row("isCatchupItem", u"CNN - News - 05-01-2024"_s, u"true"_s);
        // The date pattern needs no word edges and does not check the calendar: "23-45-6789"
        // inside the digits is enough.
        row("isCatchupItem", u"News 123-45-67890"_s, u"true"_s);
        row("isCatchupItem", u"Show - DEC.25.2023"_s, u"true"_s);
        row("isCatchupItem", u"Show S01E02"_s, u"false"_s);
        // A season and episode code counts only with two " - " separators before it, which is why
        // the bare "Show S01E02" above is refused.
        row("isCatchupItem", u"CNN - Show - S01E02"_s, u"true"_s);
        row("isCatchupItem", u"CNN - - S01E02"_s, u"false"_s); // separators do not overlap
        // The day needs two digits, and two separators without a date or an episode code are not
        // enough.
        row("isCatchupItem", u"CNN - Show - 5-01-2024"_s, u"false"_s);

        // The month-name form is rewritten as day-month-year with numbers.
        row("extractCatchupDate", u"Show - Dec.25.2023"_s, u"25-12-2023"_s);
        row("extractCatchupDate", u"mar.07.2024"_s, u"07-03-2024"_s);
        // A numeric date is preferred even when a month-name date stands before it.
        row("extractCatchupDate", u"Dec.25.2023 then 01-02-2024"_s, u"01-02-2024"_s);
        row("extractCatchupDate", u"a 05-01-2024 b 06-01-2024"_s, u"05-01-2024"_s);
        row("extractCatchupDate", u"123-45-67890"_s, u"23-45-6789"_s);
        // After "Sep" a dot must follow, and here it is a t.
        row("extractCatchupDate", u"Sept.25.2023"_s, none);

        row("formatCatchupDate", u"25-12-2023"_s, u"Dec 25, 2023"_s);
        row("formatCatchupDate", u"05-01-2024"_s, u"Jan 5, 2024"_s);
        // Month 25 does not exist, so the text comes back unchanged; the other unreadable inputs
        // below behave the same way.
        row("formatCatchupDate", u"12-25-2023"_s, u"12-25-2023"_s);
        row("formatCatchupDate", u"00-00-2024"_s, u"00-00-2024"_s);
        // The parts are read as numbers, so leading zeros vanish and year 0024 shows as 24.
        row("formatCatchupDate", u"5-1-0024"_s, u"Jan 5, 24"_s);
        // A plus sign is accepted when reading the day, while the leading blank in the next row is
        // not.
        row("formatCatchupDate", u"+5-01-2024"_s, u"Jan 5, 2024"_s);
        row("formatCatchupDate", u" 05-01-2024"_s, u" 05-01-2024"_s);
        row("formatCatchupDate", u"05-01"_s, u"05-01"_s);
        row("formatCatchupDate", u"05-01-2024-1"_s, u"05-01-2024-1"_s);
        // The year does not fit the number type, which counts as unreadable and not as an error.
        row("formatCatchupDate", u"05-01-99999999999999999999"_s, u"05-01-99999999999999999999"_s);

        // The extension and the date go first, then the leading part "BBC One" is dropped as the
        // channel, leaving "News".
        row("extractCatchupTitle", u"BBC One - News 05-01-2024.mp4"_s, u"News"_s);
        row("extractCatchupTitle", u"05-01-2024"_s, none);
        row("extractCatchupTitle", u"CNN - News - 05-01-2024"_s, u"News"_s);
        row("extractCatchupTitle", u"05-01-2024 - CNN - News"_s, u"News"_s);
        // The blanks on both sides of the date are removed with it, so the two words join.
        row("extractCatchupTitle", u"Show 05-01-2024 Extra"_s, u"ShowExtra"_s);
        row("extractCatchupTitle", u"Show\u00A005-01-2024\u3000Extra 06-01-2024"_s, u"ShowExtra"_s);
        row("extractCatchupTitle", u"News 123-45-67890"_s, u"News 10"_s); // the match starts at "23"
        // The hyphen has no blank before it, so it belongs to the title and is not a separator.
        row("extractCatchupTitle", u"Spider- 05-01-2024"_s, u"Spider-"_s);
        // Only one extension is removed, the last, whatever its case.
        row("extractCatchupTitle", u"Show.mp4.MKV"_s, u"Show.mp4"_s);
        row("extractCatchupTitle", u"Show.av\u0131"_s, u"Show.av\u0131"_s);
        // With the date gone only a dash is left, which is no title.
        row("extractCatchupTitle", u"- 05-01-2024"_s, none);

        row("extractSpecialEventChannel", u"Special Event - ESPN - Final"_s, u"ESPN"_s);
        // The channel is the first part that is not the special-event mark, so it may stand before
        // or after that mark.
        row("extractSpecialEventChannel", u"ESPN - Special Event - Final"_s, u"ESPN"_s);
        row("extractSpecialEventChannel", u"Special Event - SPECIAL EVENTS"_s, none);
        row("extractSpecialEventChannel", u"Special Event"_s, none);

        // The mark and the channel are taken off, and the remaining parts are joined again with "
        // - ".
        row("extractSpecialEventTitle", u"Special Event - ESPN - Team A - Team B"_s, u"Team A - Team B"_s);
        // A part that is only a date is left out of the title.
        row("extractSpecialEventTitle", u"Special Event - ESPN - Final - 05-01-2024"_s, u"Final"_s);
        // A single part besides the mark is the title, not a channel.
        row("extractSpecialEventTitle", u"Special Event - Final.mkv"_s, u"Final"_s);
        row("extractSpecialEventTitle", u" Final "_s, u"Final"_s);
        row("extractSpecialEventTitle", u""_s, u""_s);
    }

    void operationResults()
    {
        QFETCH(QString, operation);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // value() on a missing key would return a null function pointer, and the next line would
        // call it.
        QVERIFY2(operations.contains(operation), qPrintable(operation));
        QCOMPARE(operations.value(operation)(input), expected);
    }

    void normalisedDate_data()
    {
        // QtTest insists that the streamed values have exactly the column's type, which is why the
        // numbers below carry the ll suffix.
        QTest::addColumn<qint64>("year");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<QDate>("expected");
        // February 2024 has 29 days, so day 31 runs over by two, to 2 March.
        QTest::newRow("31 February") << 2024ll << 2ll << 31ll << QDate(2024, 3, 2);
        QTest::newRow("month 13") << 2024ll << 13ll << 1ll << QDate(2025, 1, 1);
        QTest::newRow("day 0") << 2024ll << 3ll << 0ll << QDate(2024, 2, 29);
        // Month 0 of 2024 is December 2023, and day 0 of that is the last day of November.
        QTest::newRow("month 0 day 0") << 2024ll << 0ll << 0ll << QDate(2023, 11, 30);
        QTest::newRow("negative month") << 2024ll << -1ll << 1ll << QDate(2023, 11, 1);
        QTest::newRow("negative day") << 2024ll << 1ll << -1ll << QDate(2023, 12, 30);
        // 2024 has 366 days, so 400 - 366 = 34 days into 2025, which is 3 February.
        QTest::newRow("day 400 of a leap year") << 2024ll << 1ll << 400ll << QDate(2025, 2, 3);
        QTest::newRow("year 0 rolls into year 1") << 0ll << 12ll << 32ll << QDate(1, 1, 1);
        // QDate has no year 0; the day before 1 January of year 1 falls in year -1.
        QTest::newRow("before year 1") << 1ll << 1ll << 0ll << QDate(-1, 12, 31);
        // An invalid QDate stands for no result: the test turns an absent value into one. Extreme
        // numbers must end there and not wrap round.
        QTest::newRow("beyond the calendar") << std::numeric_limits<qint64>::max() << 1ll << 1ll << QDate();
        QTest::newRow("day beyond 64 bits") << 2024ll << 1ll << std::numeric_limits<qint64>::min() << QDate();
    }

    void normalisedDate()
    {
        QFETCH(qint64, year);
        QFETCH(qint64, month);
        QFETCH(qint64, day);
        QFETCH(QDate, expected);
        QCOMPARE(CatchupDates::normalisedDate(year, month, day).value_or(QDate()), expected);
    }

    void latestEpisodeDate_data()
    {
        QTest::addColumn<QStringList>("firstShow");
        QTest::addColumn<QStringList>("secondShow");
        QTest::addColumn<QDate>("expected");
        // Undated episodes and a show without any episodes both give no date.
        QTest::newRow("no dates") << QStringList{u""_s, u""_s} << QStringList{} << QDate();
        QTest::newRow("31-02 is 2 March") << QStringList{u"31-02-2024"_s} << QStringList{} << QDate(2024, 3, 2);
        QTest::newRow("latest, not first") << QStringList{u"25-12-2023"_s, u"05-01-2024"_s, u""_s} << QStringList{}
                                           << QDate(2024, 1, 5);
        // "aa" is no number, and the others have two and four parts, so only 01-02-2020 counts.
        // Their later years must not win by accident.
        QTest::newRow("unreadable dates are skipped")
            << QStringList{u"aa-01-2030"_s, u"05-01"_s, u"01-02-2020"_s, u"1-2-3-4"_s} << QStringList{}
            << QDate(2020, 2, 1);
        // 01-13-2024 rolls over to 1 January 2025, so dates are compared after normalising, not as
        // text.
        QTest::newRow("month 13 beats December") << QStringList{u"31-12-2024"_s, u"01-13-2024"_s} << QStringList{}
                                                 << QDate(2025, 1, 1);
        QTest::newRow("the channel's latest is in its second show")
            << QStringList{u"01-01-2024"_s} << QStringList{u"02-01-2024"_s} << QDate(2024, 1, 2);
    }

    void latestEpisodeDate()
    {
        QFETCH(QStringList, firstShow);
        QFETCH(QStringList, secondShow);
        QFETCH(QDate, expected);
        const CatchupGroup first = showWithDates(firstShow);
        const CatchupChannelGroup channel{u"CNN"_s, {first, showWithDates(secondShow)}};
        QCOMPARE(channel.latestEpisodeDate().value_or(QDate()), expected);
        // With an empty second show the channel's answer comes from the first show alone, so that
        // show must report the same date.
        if (secondShow.isEmpty())
            QCOMPARE(first.latestEpisodeDate().value_or(QDate()), expected);
    }

    void catchupEpisodeFromItem_data()
    {
        QTest::addColumn<QByteArray>("playlist");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("dated") << QByteArray("#EXTINF:-1,CNN - News - 05-01-2024\nu\n") << u"05-01-2024"_s
                               << u"Jan 5, 2024"_s;
        QTest::newRow("month name") << QByteArray("#EXTINF:-1,News Mar.07.2024\nu\n") << u"07-03-2024"_s
                                    << u"Mar 7, 2024"_s;
        // Without a date the label falls back to the item's name.
        QTest::newRow("undated") << QByteArray("#EXTINF:-1,CNN Live\nu\n") << QString() << u"CNN Live"_s;
    }

    void catchupEpisodeFromItem()
    {
        QFETCH(QByteArray, playlist);
        QFETCH(QString, date);
        QFETCH(QString, label);
        // The playlist is a temporary that ends with this line, so the item must remain usable
        // without it.
        const VelmoPlaylistItem item = VelmoService::parsePlaylist(playlist).at(0);
        const CatchupEpisode episode = CatchupEpisode::fromItem(item);
        QCOMPARE(episode.date, date);
        QCOMPARE(episode.label, label);
        QVERIFY(episode.item == item);
    }

    void streamVariantFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("streamUrl");
        QTest::addColumn<int>("index");
        // Missing fields and nulls are both allowed and read as an empty address and index 0.
        QTest::newRow("empty object") << QByteArray("{}") << true << QString() << 0;
        QTest::newRow("nulls") << QByteArray("{\"streamUrl\":null,\"index\":null}") << true << QString() << 0;
        QTest::newRow("values") << QByteArray("{\"index\":7,\"streamUrl\":\"http://s/1\"}") << true << u"http://s/1"_s
                                << 7;
        // A field of the wrong type makes the whole object unreadable; it is not replaced by the
        // default.
        QTest::newRow("url not a string") << QByteArray("{\"streamUrl\":5}") << false << QString() << 0;
        QTest::newRow("index a string") << QByteArray("{\"index\":\"7\"}") << false << QString() << 0;
        QTest::newRow("index a fraction") << QByteArray("{\"index\":1.5}") << false << QString() << 0;
        // 3000000000 is above 2147483647, the largest 32-bit int, and must be refused, not cut
        // down.
        QTest::newRow("index beyond int") << QByteArray("{\"index\":3000000000}") << false << QString() << 0;
        QTest::newRow("index a boolean") << QByteArray("{\"index\":true}") << false << QString() << 0;
    }

    void streamVariantFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, streamUrl);
        QFETCH(int, index);
        const auto variant = StreamVariant::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(variant.has_value(), readable);
        // The variant may be dereferenced only when one was expected, which the line before has
        // confirmed.
        if (readable)
            QCOMPARE(*variant, (StreamVariant{streamUrl, index}));
    }

    void streamVariantRoundTrip()
    {
        const StreamVariant variant{u"http://s/\"1\"?a=\u00E9"_s, 42};
        const QString text = variant.toJsonText();
        // The address comes first, although QJsonObject sorts its keys and would put "index"
        // ahead. The quotes are escaped while é stays as it is.
        QCOMPARE(text, u"{\"streamUrl\":\"http://s/\\\"1\\\"?a=\u00E9\",\"index\":42}"_s);
        QCOMPARE(StreamVariant::fromJson(QJsonDocument::fromJson(text.toUtf8()).object()), variant);
    }
};

QTEST_GUILESS_MAIN(TestTitleAnalysis)
#include "tst_title_analysis.moc"
