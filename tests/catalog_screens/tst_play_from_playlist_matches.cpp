// Finding a catalog title among the entries of a playlist, and what the sheet shows of each entry
// found: the title without its year, the strict and the loose pass, the entries never offered, the
// shown names (odd escapes included), the seasons in number order and the episodes from the
// highest down, and the episode labels.

#include "play_from_playlist_matches.h"
#include "velmo_service.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace PlayFromPlaylistMatches;

namespace {

// A playlist of these entries; an entry without a URL of its own gets "http://h/{position}.mp4".
VelmoPlaylist playlistOf(const QStringList &names, const QStringList &urls = {})
{
    // Builds the playlist as text and has the real parser read it, so the entries get their
    // positions and fields the way a loaded playlist's do.
    QByteArray m3u = "#EXTM3U\n";
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The URL list may be shorter than the names or hold empty strings; both cases fall back
        // to the numbered address, so a test states just the URLs it cares about.
        const QString url = i < urls.size() && !urls.at(i).isEmpty() ? urls.at(i) : u"http://h/%1.mp4"_s.arg(i);
        m3u += "#EXTINF:-1," + names.at(i).toUtf8() + '\n' + url.toUtf8() + '\n';
    }
    return VelmoService::parsePlaylist(m3u);
}

// Entries that differ only by their URLs.
QList<VelmoPlaylistItem> entriesOf(const QStringList &urls)
{
    // All entries share the name "Show", so a result can depend only on the URLs, and an entry's
    // position equals its place in the list.
    QList<VelmoPlaylistItem> entries;
    for (const VelmoPlaylistItem &item : playlistOf(QStringList(urls.size(), u"Show"_s), urls))
        entries << item;
    return entries;
}

QList<int> positionsOf(const QList<VelmoPlaylistItem> &items)
{
    // Positions stand in for the entries in comparisons: they tell apart entries with equal names,
    // and they reveal the order of a result.
    QList<int> positions;
    for (const VelmoPlaylistItem &item : items)
        positions << item.index();
    return positions;
}

// "S01: 1 0" for a season whose episodes are entries 1 and 0, in that order.
QStringList described(const QList<Season> &seasons)
{
    QStringList out;
    for (const Season &season : seasons) {
        QStringList positions;
        for (const int position : positionsOf(season.episodes))
            positions << QString::number(position);
        // The key is kept as the function wrote it, so "S1" and "S01" stay distinguishable in the
        // expected text.
        out << season.key + u": "_s + positions.join(u' ');
    }
    return out;
}

} // namespace

// Data-driven tests of functions that work on text and parsed entries alone. Each pair of slots
// feeds its rows to one function; the helpers above turn short lists of names and URLs into
// entries, and turn results back into positions, so an expected value such as 0, 2 shows both
// which entries were found and in what order.
class TestPlayFromPlaylistMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bareTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("bare");
        QTest::newRow("year removed") << u"Heat (1995)"_s << u"Heat"_s;
        QTest::newRow("no year") << u"Heat"_s << u"Heat"_s;
        // Each year takes the blanks on both sides with it, so nothing separates A and B
        // afterwards.
        QTest::newRow("every year, with the blanks around it") << u"A (1995) (1996) B"_s << u"AB"_s;
        QTest::newRow("no blank before") << u"Heat(1995)x"_s << u"Heatx"_s;
        QTest::newRow("trimmed") << u"  Heat (1995)  "_s << u"Heat"_s;
        QTest::newRow("five digits stay") << u"Film (19955)"_s << u"Film (19955)"_s;
        QTest::newRow("three digits stay") << u"Film (995)"_s << u"Film (995)"_s;
        // The result may be empty. Searching must cope with that, as the matching row of
        // findMatches checks.
        QTest::newRow("only a year") << u"(1995)"_s << QString();
    }

    void bareTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, bare);
        // The qualifier is needed here and in the tests below: the slot has the same name as the
        // function under test, and inside the class the plain name would mean the slot.
        QCOMPARE(PlayFromPlaylistMatches::bareTitle(title), bare);
    }

    void isPlayable_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("playable");
        QTest::newRow("mkv") << u"http://h/film.mkv"_s << true;
        QTest::newRow("subtitles") << u"http://h/film.srt"_s << false;
        QTest::newRow("avi") << u"http://h/film.avi"_s << false;
        // The extension is compared without regard to case.
        QTest::newRow("upper-case AVI") << u"http://h/film.AVI"_s << false;
        QTest::newRow("wmv") << u"http://h/film.wmv"_s << false;
        QTest::newRow("flv") << u"http://h/film.flv"_s << false;
        // An address without an extension, as live streams often have, counts as playable; only
        // known unwanted extensions rule an entry out.
        QTest::newRow("no extension") << u"http://h/live/123"_s << true;
        // When a name parameter is present its extension counts and that of the path does not.
        // Here .srt overrules .mp4; in the next row .mkv overrules .avi.
        QTest::newRow("the name parameter decides") << u"http://h/file.mp4?name=Film.srt"_s << false;
        QTest::newRow("a good name over an avi file") << u"http://h/file.avi?name=Film.mkv"_s << true;
    }

    void isPlayable()
    {
        QFETCH(QString, url);
        QFETCH(bool, playable);
        QCOMPARE(PlayFromPlaylistMatches::isPlayable(url), playable);
    }

    // The strict pass wants a name equal to the title, with or without its year, ignoring case.
    // Only if it finds nothing does the loose pass look for names that merely contain the title,
    // and only for titles that are long enough.
    void findMatches_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QList<int>>("matches");
        QTest::newRow("strict through the year-less title") << u"Heat (1995)"_s << QStringList{u"heat"_s}
                                                            << QStringList() << QList<int>{0};
        // "Heat 1995" contains the year-less title but equals neither form, and the loose pass
        // does not run once entry 0 has matched.
        QTest::newRow("strict through the full title")
            << u"Heat (1995)"_s << QStringList{u"Heat (1995)"_s, u"Heat 1995"_s} << QStringList() << QList<int>{0};
        // Two letters would turn up inside far too many names, such as "Upgrade". "Up (2009)" is
        // not found either, because the year is removed from the title only and not from the
        // entry's name.
        QTest::newRow("no loose pass for a short title")
            << u"Up"_s << QStringList{u"Up (2009)"_s, u"Upgrade"_s} << QStringList() << QList<int>();
        QTest::newRow("loose pass in playlist order")
            << u"Dune"_s << QStringList{u"Dune Part Two 2024 4K"_s, u"Heat"_s, u"Dune 1984"_s} << QStringList()
            << QList<int>{0, 2};
        // Entry 0 would match loosely, but entries 1 and 2 are equal to the title apart from case,
        // so only they are listed.
        QTest::newRow("a strict match shuts out the loose ones")
            << u"Dune"_s << QStringList{u"Dune Part Two"_s, u"DUNE"_s, u"dune"_s} << QStringList() << QList<int>{1, 2};
        QTest::newRow("subtitles and avi never, even named alike")
            << u"Heat"_s << QStringList{u"Heat"_s, u"Heat"_s, u"Heat"_s}
            << QStringList{u"http://h/heat.srt"_s, u"http://h/heat.avi"_s, u"http://h/heat.mkv"_s} << QList<int>{2};
        // Both names contain the title; the .flv entry is dropped in this pass as well, leaving
        // position 1.
        QTest::newRow("nor in the loose pass")
            << u"Dune"_s << QStringList{u"Dune 1984"_s, u"Dune Part Two"_s}
            << QStringList{u"http://h/dune.flv"_s, u"http://h/dune2.mp4"_s} << QList<int>{1};
        QTest::newRow("duplicates all listed") << u"Heat"_s << QStringList{u"Heat"_s, u"Heat"_s} << QStringList()
                                               << QList<int>{0, 1};
        // The title becomes empty without its year, and an empty text is contained in every name.
        // It must give no match instead of the whole playlist.
        QTest::newRow("only a year finds nothing") << u"(1995)"_s << QStringList{u"Heat (1995)"_s} << QStringList()
                                                   << QList<int>();
        // Case folding has to cover letters beyond ASCII: Ä equals ä in entry 0. Entry 1 only
        // begins with the title, so the strict match shuts it out.
        QTest::newRow("non-ASCII compared without case")
            << u"Ärger"_s << QStringList{u"ärger"_s, u"ÄRGER IM PARADIES"_s} << QStringList() << QList<int>{0};
    }

    void findMatches()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        QFETCH(QStringList, urls);
        QFETCH(QList<int>, matches);
        QCOMPARE(positionsOf(PlayFromPlaylistMatches::findMatches(playlistOf(names, urls), title)), matches);
    }

    // One entry with both a season and an episode number is enough to switch the whole list to
    // seasons; a season number alone is not.
    void usesSeasonView_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<bool>("seasonView");
        QTest::newRow("one marker among sources") << QStringList{u"http://h/a.mkv"_s, u"http://h/Show.S01E01.mkv"_s}
                                                  << true;
        QTest::newRow("sources only") << QStringList{u"http://h/Dune.2021.4K.mkv"_s, u"http://h/Dune.1984.mkv"_s}
                                      << false;
        QTest::newRow("a season without an episode") << QStringList{u"http://h/Show.S01.Extras.mkv"_s} << false;
        // The path holds S01E01, but the name parameter has no marker and takes precedence.
        QTest::newRow("the name parameter decides, not the URL")
            << QStringList{u"http://h/S01E01.mkv?name=Show.Extras.mkv"_s} << false;
    }

    void usesSeasonView()
    {
        QFETCH(QStringList, urls);
        QFETCH(bool, seasonView);
        QCOMPARE(PlayFromPlaylistMatches::usesSeasonView(entriesOf(urls)), seasonView);
    }

    void shownName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name parameter, extension removed")
            << u"http://h/v.mkv?name=Dune.Part.Two.2024.4K.mkv"_s << u"Dune.Part.Two.2024.4K"_s;
        // A plus sign becomes a blank, and the extension goes although it is written in upper
        // case. Without a name parameter the rest of the address stays in the text.
        QTest::newRow("the URL without a name, any case of extension")
            << u"http://h/Dune+Part+Two.MP4"_s << u"http://h/Dune Part Two"_s;
        QTest::newRow("other extensions stay") << u"http://h/live.ts"_s << u"http://h/live.ts"_s;
        QTest::newRow("escapes decoded") << u"http://h/100%25%20Pure.mkv"_s << u"http://h/100% Pure"_s;
        // Decoded twice: %25C3%25A9 first becomes %C3%A9, and that becomes é.
        QTest::newRow("escapes of the name decoded once more")
            << u"http://h/v.mkv?name=Caf%25C3%25A9+Noir.webm"_s << u"Café Noir"_s;
        QTest::newRow("a lone percent sign") << u"http://h/100%.mkv"_s << u"http://h/100%"_s;
        // Each escape is judged by itself: %ZZ is not hexadecimal and stays as written, while %41
        // still becomes A.
        QTest::newRow("a malformed escape among good ones") << u"http://h/a%ZZb%41.mp4"_s << u"http://h/a%ZZbA"_s;
        // C3 begins a two-byte UTF-8 sequence whose second byte is absent, so the escape is kept
        // instead of a replacement character.
        QTest::newRow("bytes that are not UTF-8") << u"http://h/bad%C3.mp4"_s << u"http://h/bad%C3"_s;
        QTest::newRow("an escape cut short at the end") << u"http://h/end%4"_s << u"http://h/end%4"_s;
    }

    void shownName()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(PlayFromPlaylistMatches::shownName(url), shown);
    }

    // Seasons by number and episodes from the highest number down, whatever their padding; an
    // entry without an episode marker after the others, in playlist order.
    void groupBySeason_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("seasons");
        QTest::newRow("two seasons, the newer episode first")
            << QStringList{u"http://h/Show.S01E01.mkv"_s, u"http://h/Show.S01E02.mkv"_s, u"http://h/Show.S02E01.mkv"_s}
            << QStringList{u"S01: 1 0"_s, u"S02: 2"_s};
        // As text "S10" would come before "S2"; by number the order is 1, 2, 10, which are entries
        // 2, 0 and 1.
        QTest::newRow("seasons by number, not by text")
            << QStringList{u"http://h/Show.S2E1.mkv"_s, u"http://h/Show.S10E1.mkv"_s, u"http://h/Show.S1E1.mkv"_s}
            << QStringList{u"S1: 2"_s, u"S2: 0"_s, u"S10: 1"_s};
        QTest::newRow("E10 before E9 without padding")
            << QStringList{u"http://h/Show.S01E9.mkv"_s, u"http://h/Show.S01E10.mkv"_s, u"http://h/Show.S01E1.mkv"_s}
            << QStringList{u"S01: 1 0 2"_s};
        // The numbers are 9, 10, 1 and 2 for entries 0 to 3, so from the highest down the
        // positions read 1 0 3 2.
        QTest::newRow("padded and unpadded together")
            << QStringList{u"http://h/Show.S01E09.mkv"_s, u"http://h/Show.S01E10.mkv"_s, u"http://h/Show.S01E1.mkv"_s,
                           u"http://h/Show.S01E002.mkv"_s}
            << QStringList{u"S01: 1 0 3 2"_s};
        QTest::newRow("without an episode marker: last, in playlist order")
            << QStringList{u"http://h/Show.S01.Extras.mkv"_s, u"http://h/Show.S01E01.mkv"_s,
                           u"http://h/Show.S01.Behind.mkv"_s, u"http://h/Show.S01E02.mkv"_s}
            << QStringList{u"S01: 3 1 0 2"_s};
        // E01 and E1 are the same number, so the sort must be stable to leave entry 0 first.
        QTest::newRow("the same episode twice keeps playlist order")
            << QStringList{u"http://h/Show.S01E01.mkv"_s, u"http://h/Show.S01E1.1080p.mkv"_s}
            << QStringList{u"S01: 0 1"_s};
        QTest::newRow("no season marker: S01")
            << QStringList{u"http://h/Show.Special.mkv"_s, u"http://h/Show.S02E01.mkv"_s}
            << QStringList{u"S01: 0"_s, u"S02: 1"_s};
        // Keys that differ in writing stay separate seasons even when their numbers are equal. S01
        // comes first although its entry is the later one, so the order of such a pair does not
        // follow the playlist.
        QTest::newRow("one season number written two ways")
            << QStringList{u"http://h/Show.S1E01.mkv"_s, u"http://h/Show.S01E02.mkv"_s}
            << QStringList{u"S01: 1"_s, u"S1: 0"_s};
        // Neither number fits into 64 bits. The second has more digits but starts with 1, so
        // comparing the digits as plain text would put the two the wrong way round.
        QTest::newRow("numbers beyond any integer")
            << QStringList{u"http://h/Show.S01E99999999999999999999.mkv"_s, u"http://h/Show.S01E100000000000000000000.mkv"_s}
            << QStringList{u"S01: 1 0"_s};
    }

    void groupBySeason()
    {
        QFETCH(QStringList, urls);
        QFETCH(QStringList, seasons);
        QCOMPARE(described(PlayFromPlaylistMatches::groupBySeason(entriesOf(urls))), seasons);
    }

    void chosenSeason_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        // With nothing chosen, the last key is taken, which is the highest season when the keys
        // come from groupBySeason().
        QTest::newRow("none yet: the last") << QStringList{u"S01"_s, u"S02"_s} << QString() << u"S02"_s;
        QTest::newRow("a key stays") << QStringList{u"S01"_s, u"S02"_s} << u"S01"_s << u"S01"_s;
        QTest::newRow("not a key: the last") << QStringList{u"S01"_s, u"S02"_s} << u"S05"_s << u"S02"_s;
        // Without keys the result is empty, even though a current season was given.
        QTest::newRow("no keys") << QStringList() << u"S01"_s << QString();
    }

    void chosenSeason()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QCOMPARE(PlayFromPlaylistMatches::chosenSeason(keys, current), chosen);
    }

    void episodeLabel_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::newRow("what follows the marker") << u"http://h/Show.S01E03.The.Pilot.mkv"_s << u"The Pilot"_s;
        // With no text after the marker the label falls back to the episode number, kept as
        // written: "03" and not "3".
        QTest::newRow("nothing follows: the episode number")
            << u"http://h/v.mkv?name=Show%20S01E03"_s << u"Episode 03"_s;
        // Dots, hyphens and underscores all separate words: a run before the text disappears, and
        // one inside it becomes a single blank.
        QTest::newRow("marker in lower case, separator runs")
            << u"http://h/Show.s01e04.-_The__Return.mp4"_s << u"The Return"_s;
        QTest::newRow("one character is too short") << u"http://h/Show.S01E05.X.mp4"_s << u"Episode 05"_s;
        // Removing .mkv makes the shown name differ from the raw text, and that is enough for it
        // to serve as the label, dots included.
        QTest::newRow("no marker, the name as shown") << u"http://h/v.mkv?name=Behind.The.Scenes.mkv"_s
                                                      << u"Behind.The.Scenes"_s;
        // There is no extension to remove, so the shown name equals the raw text and the plain
        // word is used.
        QTest::newRow("no marker, nothing better than the text")
            << u"http://h/v.mkv?name=Behind.The.Scenes"_s << u"Episode"_s;
        // A bare E12 without a season does not count as a marker to cut at, but its number still
        // completes the fallback.
        QTest::newRow("no better than the text, with an episode number")
            << u"http://h/v.mkv?name=Extra.E12"_s << u"Episode 12"_s;
    }

    void episodeLabel()
    {
        QFETCH(QString, url);
        QFETCH(QString, label);
        QCOMPARE(PlayFromPlaylistMatches::episodeLabel(url), label);
    }
};

// The functions under test need no event loop, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestPlayFromPlaylistMatches)
#include "tst_play_from_playlist_matches.moc"
