// How a loaded playlist becomes groups and a display list: filters, special events, catch-up
// grouping, titles with versions and seasons, and the guide-channel grouping of live lists.

#include "group_order.h"
#include "playlist_categorization.h"
#include "velmo_service.h"

#include <QTest>

#include <array>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One M3U entry: name, group ("" for none) and URL.
struct Entry
{
    const char *name;
    // Must not be null: playlistOf() reads its first character to tell "" from a real group.
    const char *group;
    const char *url;
};

// Writes the entries as M3U text and runs it through VelmoService::parsePlaylist(), so a test
// works on what the parser delivers and not on hand-made items. The numbers in the expected
// strings below are places in the braces, counted from 0.
VelmoPlaylist playlistOf(std::initializer_list<Entry> entries)
{
    QByteArray body("#EXTM3U\n");
    for (const Entry &e : entries) {
        body += "#EXTINF:-1";
        // An entry without a group gets no group-title attribute at all, rather than one with an
        // empty value.
        if (*e.group)
            body += QByteArray(" group-title=\"") + e.group + '"';
        body += QByteArray(" tvg-logo=\"http://logo/") + e.name + "\"," + e.name + '\n' + e.url + '\n';
    }
    return VelmoService::parsePlaylist(body);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// membership: "1,0" and "0,1" are different answers.
QString indexes(const QList<VelmoPlaylistItem> &items)
{
    QStringList out;
    for (const VelmoPlaylistItem &item : items)
        out << QString::number(item.index());
    return out.join(u',');
}

// The display list in a compact text form, one string per entry.
QStringList describe(const DisplayList &list)
{
    QStringList out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The kind decides which accessor may be used for entry i, so each case reads the list
        // only through the one that matches it.
        switch (list.kind(i)) {
        case DisplayList::Kind::SpecialEventsHeader:
            out << u"header:%1"_s.arg(list.headerCount(i));
            break;
        case DisplayList::Kind::SpecialEventGroup:
            out << u"events:%1[%2]"_s.arg(list.specialEventGroup(i).channel, indexes(list.specialEventGroup(i).items));
            break;
        case DisplayList::Kind::SectionDivider:
            out << u"divider"_s;
            break;
        case DisplayList::Kind::CatchupChannelGroup: {
            // Two levels go into one string: shows are parted by spaces and their entries by
            // commas, as in catchup:CNN[News{1,0} Sport{2}].
            const CatchupChannelGroup &channel = list.catchupChannelGroup(i);
            QStringList shows;
            for (const CatchupGroup &show : channel.shows) {
                // An episode wraps its playlist item, so the items are taken out first to be
                // printed by indexes().
                QList<VelmoPlaylistItem> items;
                for (const CatchupEpisode &episode : show.episodes)
                    items << episode.item;
                shows << u"%1{%2}"_s.arg(show.title, indexes(items));
            }
            out << u"catchup:%1[%2]"_s.arg(channel.channel, shows.join(u' '));
            break;
        }
        case DisplayList::Kind::SeasonGroup:
            out << u"season:%1/%2[%3]"_s.arg(list.seasonGroup(i).name, list.seasonGroup(i).season,
                                              indexes(list.seasonGroup(i).episodes));
            break;
        case DisplayList::Kind::Item:
            out << u"item:%1"_s.arg(list.item(i).index());
            break;
        }
    }
    return out;
}

struct Screen
{
    PlaylistCategorization categorization;
    // The playlist is set while constructing, so the group chosen at load is already in place when
    // a test first looks.
    explicit Screen(const VelmoPlaylist &playlist) { categorization.setPlaylist(std::make_shared<PlaylistIndex>(playlist)); }
    // Asks for the display list anew at each call, which is why a test can change the search or
    // the group and compare again at once.
    QStringList shown() const { return describe(*categorization.displayList()); }
};

} // namespace

class TestPlaylistCategorization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupOrder()
    {
        // Spaces before the digits are skipped, the no-break space U+00A0 included. Digits further
        // on do not count, and -1 stands for "no number".
        QCOMPARE(GroupOrder::_extractGroupNumber(u" \u00A012 UK"_s), 12);
        QCOMPARE(GroupOrder::_extractGroupNumber(u"UK 12"_s), -1);
        // Numbers that fit a signed 64-bit integer count, the largest too; larger ones do not.
        QCOMPARE(GroupOrder::_extractGroupNumber(u"99999999999 big"_s), 99999999999);
        // 9223372036854775807 is the largest signed 64-bit value, 2^63 - 1. The next line has 22
        // digits and still fits, because leading zeros add nothing; a limit on the number of
        // digits would reject it.
        QCOMPARE(GroupOrder::_extractGroupNumber(u"9223372036854775807 last"_s), 9223372036854775807);
        QCOMPARE(GroupOrder::_extractGroupNumber(u"0009223372036854775807"_s), 9223372036854775807);
        // One above the largest value, then ten times that value: the overflow has to be noticed
        // both when the last digit is added and when the number is multiplied by ten.
        QCOMPARE(GroupOrder::_extractGroupNumber(u"9223372036854775808 over"_s), -1);
        QCOMPARE(GroupOrder::_extractGroupNumber(u"92233720368547758070"_s), -1);
        QStringList titles{u"UK"_s, u"2 UK"_s, u"10 US"_s, u"b"_s, u"A"_s};
        GroupOrder::sort(titles);
        // Numbered titles come first, the highest number leading, then the others by letter
        // without regard to case. With case regarded, UK would stand before b.
        QCOMPARE(titles, (QStringList{u"10 US"_s, u"2 UK"_s, u"A"_s, u"b"_s, u"UK"_s}));
    }

    void availableGroupsDropAdultMovieSeriesAndAddSpecialEvents()
    {
        Screen screen(playlistOf({{"A", "1 News", "u0"},
                                  {"B", "Adult Fun", "u1"},
                                  {"C", "movie", "u2"},
                                  {"D", "SERIES", "u3"},
                                  {"E", "Movies", "u4"},
                                  {"Special Event - ESPN - Final", "Sports", "u5"},
                                  {"F", "", "u6"}}));
        // The titles movie and SERIES are dropped whatever their case, while Movies stays, so the
        // whole title has to match and not just its start. Special Events leads even a numbered
        // group, and the entry without a group adds no title.
        QCOMPARE(screen.categorization.availableGroups(),
                 (QStringList{u"Special Events"_s, u"1 News"_s, u"Movies"_s, u"Sports"_s}));
        QCOMPARE(screen.categorization.selectedGroup(), std::nullopt);
        // Items of the groups that are not offered still show with no group selected; adult never.
        QCOMPARE(screen.shown(), (QStringList{u"header:1"_s, u"events:ESPN[5]"_s, u"divider"_s, u"item:0"_s,
                                              u"item:2"_s, u"item:3"_s, u"item:4"_s, u"item:6"_s}));
        // Movies is offered as a group but is not a live one. Sports counts as live although its
        // one entry is a special event.
        QCOMPARE(screen.categorization._getLiveChannelGroups(), (QStringList{u"1 News"_s, u"Sports"_s}));
    }

    void adultItemsNeverAppearEvenBySearch()
    {
        // The group Films is harmless, so entry 0 can be recognised as adult by its name alone.
        // The upper-case search text would otherwise find it just as it finds entry 1.
        Screen screen(playlistOf({{"XXX Night", "Films", "u0"}, {"Night", "Films", "u1"}, {"Other", "Films", "http://x/?name=Night.mkv"}}));
        screen.categorization._onSearchChanged(u"NIGHT"_s);
        QCOMPARE(screen.shown(), (QStringList{u"item:1"_s, u"item:2"_s})); // the last by its name parameter
        // The search is emptied first, so that the second comparison depends on the selected group
        // and not on the text.
        screen.categorization._onSearchChanged(QString());
        screen.categorization._onGroupSelected(u"Films"_s);
        QCOMPARE(screen.shown(), (QStringList{u"item:1"_s, u"item:2"_s}));
    }

    void catchupGroupIsSelectedAtLoadAndHidesSpecialEvents()
    {
        Screen screen(playlistOf({{"CNN - News - 05-01-2024", "Catchup", "u0"},
                                  {"CNN - News - 07-01-2024", "Catchup", "u1"},
                                  {"CNN - Sport - 06-01-2024", "Catchup", "u2"},
                                  {"BBC - Film", "Catchup", "u3"},
                                  {"Special Event - X - Y", "Catchup", "u4"},
                                  {"ABC - Talk - 31-02-2024", "Catchup", "u5"}}));
        QCOMPARE(screen.categorization.selectedGroup(), u"Catchup"_s);
        // 31-02-2024 is 2 March 2024: ABC comes first; BBC has no date and goes last.
        QCOMPARE(screen.shown(), (QStringList{u"catchup:ABC[Talk{5}]"_s, u"catchup:CNN[News{1,0} Sport{2}]"_s,
                                              u"catchup:BBC[Film{3}]"_s}));
        // A choice made earlier survives a reload.
        screen.categorization._onGroupSelected(u"Elsewhere"_s);
        // The display list carries its playlist, so the same entries are loaded a second time.
        // Elsewhere is no group of this playlist, and yet the selection is kept: a reload does not
        // check it against the groups, nor does it go back to Catchup.
        screen.categorization.setPlaylist(std::make_shared<PlaylistIndex>(screen.categorization.displayList()->playlist));
        QCOMPARE(screen.categorization.selectedGroup(), u"Elsewhere"_s);
    }

    void catchupModeOnlyWhenTheFirstItemIsARecording()
    {
        // Both playlists hold the same two entries in opposite order, and neither has a group
        // called Catchup, so the first entry alone makes the difference. In the plain list the
        // entries are sorted by name, which puts CNN before Live One.
        const auto live = playlistOf({{"Live One", "News", "u0"}, {"CNN - News - 05-01-2024", "Rec", "u1"}});
        QCOMPARE(Screen(live).shown(), (QStringList{u"item:1"_s, u"item:0"_s}));
        const auto recordings = playlistOf({{"CNN - News - 05-01-2024", "Rec", "u0"}, {"Live One", "News", "u1"}});
        // Once the list is in catch-up form, an entry that is no recording gets a channel and a
        // show of its own, both under its full name.
        QCOMPARE(Screen(recordings).shown(), (QStringList{u"catchup:CNN[News{0}]"_s, u"catchup:Live One[Live One{1}]"_s}));
    }

    void specialEventsGroupIgnoresSearchAndHasNoHeader()
    {
        Screen screen(playlistOf({{"Special Event - ESPN - Final", "Sports", "u0"},
                                  {"Special Events: Gala", "Shows", "u1"},
                                  {"Special Event - ESPN - Semi", "", "u2"},
                                  {"Ordinary", "Sports", "u3"}}));
        // This text matches no entry, so whatever is listed below cannot have passed through the
        // search.
        screen.categorization._onSearchChanged(u"no such text"_s);
        screen.categorization._onGroupSelected(u"Special Events"_s);
        // Events are gathered from Sports, from Shows and from no group at all. The name of entry
        // 1 gives no channel, which puts it under Other.
        QCOMPARE(screen.shown(), (QStringList{u"events:ESPN[0,2]"_s, u"events:Other[1]"_s}));
        screen.categorization._onGroupSelected(u"_currently_watching"_s);
        QCOMPARE(screen.shown(), QStringList());
        QVERIFY(!screen.categorization._isLiveChannelGroup());
    }

    void versionsAndSeasons()
    {
        Screen screen(playlistOf({{"Film", "VOD", "http://a/film.mp4"},
                                  {"Show", "VOD", "http://s/show/S10/E02.mkv"},
                                  {"Film", "VOD", "http://b/film.mp4"},
                                  {"Show", "VOD", "http://s/show/S1/E2.mkv"},
                                  {"Show", "VOD", "http://s/show/S1/E1.mkv"},
                                  {"Show", "VOD", "http://s/show/extras.mkv"},
                                  {"Show", "VOD", "http://s/show/S1/trailer.mkv"}}));
        // Entries 0 and 2 share a name and have no season, so one card stands for both. In S1 the
        // order is E1 (4), E2 (3), then the trailer without an episode number (6). Entry 5 belongs
        // to a named series but has no season in its URL, and no card lists it.
        QCOMPARE(screen.shown(), (QStringList{u"item:0"_s, u"season:Show/S1[4,3,6]"_s, u"season:Show/S10[1]"_s}));
        // The versions include the item that was asked about, not just the other ones.
        QCOMPARE(indexes(screen.categorization._getDuplicatesForItem(screen.categorization.displayList()->item(0))), u"0,2"_s);
    }

    void liveGroupKeepsVersionsApartAndGroupsByGuideChannel()
    {
        Screen screen(playlistOf({{"BBC One", "UK", "u0"}, {"BBC One HD", "UK", "u1"}, {"ITV", "UK", "u2"},
                                  {"BBC One", "UK", "u3"}, {"Movie", "Movies", "u4"}}));
        // The keys are channel names in lower case. Two names lead to one guide id, which is what
        // makes them one channel.
        screen.categorization.setGuideChannelMap({{u"bbc one"_s, u"bbc1.uk"_s}, {u"bbc one hd"_s, u"bbc1.uk"_s}});
        screen.categorization._onGroupSelected(u"UK"_s);
        QVERIFY(screen.categorization._isLiveChannelGroup());
        QCOMPARE(screen.shown(), (QStringList{u"item:0"_s, u"item:1"_s, u"item:2"_s, u"item:3"_s}));
        // The rows run parallel to the display list. The first entry with a guide id is drawn and
        // lists the playlist indexes of the whole channel; the later ones stay in the list but are
        // not drawn. ITV has no guide id, so it is drawn by itself with no members.
        const auto rows = screen.categorization.liveRows();
        QCOMPARE(rows[0].guideId, u"bbc1.uk"_s);
        QVERIFY(rows[0].drawn);
        QCOMPARE(rows[0].memberIndexes, (QList<qint32>{0, 1, 3}));
        QVERIFY(!rows[1].drawn);
        QVERIFY(!rows[3].drawn);
        QVERIFY(rows[2].drawn && rows[2].guideId.isEmpty() && rows[2].memberIndexes.isEmpty());

        screen.categorization._onGroupSelected(u"Movies"_s);
        QVERIFY(!screen.categorization._isLiveChannelGroup());
    }

    // Names are ranked as their UTF-16 forms compare, also where that differs from their UTF-8
    // bytes: characters beyond U+FFFF (surrogate pairs) come before U+E000..U+FFFF. Long names
    // share starts of eight and more bytes, end at and around such a length, and repeat.
    void namesRankInCodeUnitOrder()
    {
        // In UTF-8 a character beyond U+FFFF starts with byte F0 or higher, above the EE or EF of
        // U+E000..U+FFFF. In UTF-16 it starts with a unit from D800 to DBFF, below E000. Sorting
        // by bytes would therefore turn such pairs round.
        const std::vector<const char *> names = {
            "b", "B", "\xc3\xa9t\xc3\xa9", "\xee\x80\x80 private", "\xef\xbf\xbd", "\xf0\x9f\x98\x80 smile",
            "\xf0\x9f\x98\x80", "a\xf0\x9f\x98\x80", "a\xef\xbc\xa1", "ab", "a", "\xe2\x82\xac",
            "US: News", "US: News HD", "US: News HD 2", "US: News\xf0\x9f\x98\x80", "US: News\xef\xbc\xa1",
            "US: Newsroom One", "US: Newsroom One", "US: Newsroom Onf", "US: Newsroom One\xf0\x9f\x98\x80", "US: Newsroom One.",
            "1234567", "12345678", "123456789", "1234567812345678", "12345678123456781", "1234567812345678", "b"};
        QByteArray body("#EXTM3U\n");
        for (const char *name : names)
            body += QByteArray("#EXTINF:-1,") + name + "\nhttp://x/" + QByteArray::number(qHash(QByteArray(name))) + '\n';
        const PlaylistIndex index(VelmoService::parsePlaylist(body));
        // Repeated names also get the same URL here. The parser has to keep both entries, or
        // names[i] and entry i would no longer belong together.
        QCOMPARE(index.size(), qsizetype(names.size()));
        for (qint32 i = 0; i < qint32(names.size()); ++i) {
            for (qint32 j = 0; j < qint32(names.size()); ++j) {
                const QString a = QString::fromUtf8(names[size_t(i)]);
                const QString b = QString::fromUtf8(names[size_t(j)]);
                // Each pair is tried both ways, so for equal names neither rank may be the smaller
                // one: "b" at the start and "b" at the end must share a rank.
                QVERIFY2((index.nameRank(i) < index.nameRank(j)) == (a < b), qPrintable(a + u" / "_s + b));
            }
        }
    }

    // Long lists are ranked on two threads: the same order, whatever half a name fell in.
    void manyNamesRankInCodeUnitOrder()
    {
        // The symbols take from one to four bytes in UTF-8. A space may start or end a name, so
        // the comparison below reads the names back from the index and does not rely on the text
        // built here.
        const std::array<const char *, 7> letters = {"a", "B", "1", "\xc3\xa9", "\xee\x80\x80", "\xf0\x9f\x98\x80", " "};
        QByteArray body("#EXTM3U\n");
        // A fixed seed gives the same names in every run, so a failure can be repeated.
        quint32 seed = 7;
        const qint32 count = 70'000;
        for (qint32 i = 0; i < count; ++i) {
            QByteArray name;
            for (int length = 6 + int(i % 3); length > 0; --length) { // mostly distinct names
                // Unsigned arithmetic wraps at 2^32 as intended. The symbol is taken from bit 16
                // upwards, because the low bits of such a generator repeat after few steps.
                seed = seed * 1664525u + 1013904223u;
                name += letters[(seed >> 16) % letters.size()];
            }
            body += "#EXTINF:-1," + name + "\nhttp://x/" + QByteArray::number(i) + '\n';
        }
        const PlaylistIndex index(VelmoService::parsePlaylist(body));
        QCOMPARE(index.size(), qsizetype(count));
        std::vector<qint32> byRank(static_cast<size_t>(count), 0);
        std::iota(byRank.begin(), byRank.end(), 0);
        // Entries of equal rank may come out in any order, which does no harm: the loop below asks
        // that their names be equal.
        std::sort(byRank.begin(), byRank.end(), [&](qint32 a, qint32 b) { return index.nameRank(a) < index.nameRank(b); });
        // Neighbours are enough, since "less than" carries over from one to the next: 69,999
        // comparisons cover the whole order. Equal names with different ranks would fail as well,
        // because a change of rank demands a strictly greater name.
        for (size_t k = 1; k < byRank.size(); ++k) {
            const QString before = index.item(byRank[k - 1]).name();
            const QString after = index.item(byRank[k]).name();
            const bool sameRank = index.nameRank(byRank[k - 1]) == index.nameRank(byRank[k]);
            QVERIFY2(sameRank ? before == after : before < after, qPrintable(before + u" / "_s + after));
        }
    }

    void failedLoadEmptiesEverything()
    {
        Screen screen(playlistOf({{"A", "News", "u0"}}));
        screen.categorization.clear();
        QVERIFY(screen.categorization.availableGroups().isEmpty());
        // After clear() there is still a display list to ask, with no entries, so a caller need
        // not handle a missing one.
        QCOMPARE(screen.categorization.displayList()->size(), 0);
    }
};

// The tests need no window system, so a core application is enough. The .moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPlaylistCategorization)
#include "tst_playlist_categorization.moc"
