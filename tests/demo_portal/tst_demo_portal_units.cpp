// The demo portal's pure parts, by tables: Range header parsing, the download area's switches and
// blob content, the live playlist window, the router's live stall on a clock of the test's own,
// and the demo playlist as the player reads it (its own parser and categorisation, no sockets).

#include "playlist_categorization.h"
#include "playlist_index.h"
#include "velmo_service.h"
#include "velmo_title_analysis.h"
#include "tools/demo_portal/byte_range.h"
#include "tools/demo_portal/demo_blob.h"
#include "tools/demo_portal/demo_catalog.h"
#include "tools/demo_portal/demo_playlist.h"
#include "tools/demo_portal/download_switches.h"
#include "tools/demo_portal/http_request.h"
#include "tools/demo_portal/live_playlist.h"
#include "tools/demo_portal/portal_router.h"

#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using DemoPortalDetail::ByteRange;
using DemoPortalDetail::DemoPlaylist;
using DemoPortalDetail::DownloadSwitches;
using DemoPortalDetail::HttpRequest;
using DemoPortalDetail::HttpResponse;
using DemoPortalDetail::LivePlaylist;
using DemoPortalDetail::PortalRouter;

namespace {

// Checks the portal's socket-free code against expected values written out in tables, and renders
// the demo catalogue to playlist text that goes through the player's own parser, so that the
// group, card and film version tests cover catalogue, renderer and parser in one pass. Composite
// results are flattened to short text by the two describe() overloads, which lets one comparison
// cover content and order and makes a mismatch readable. Time is handed in as milliseconds or read
// from a variable the test moves, so nothing here waits. The tests share no state: each builds the
// router, categorisation or bytes it needs and can run alone.
VelmoPlaylist parsedDemoPlaylist()
{
    const QByteArray body = DemoPlaylist::render(DemoCatalog::playlistEntries(), QUrl(u"http://127.0.0.1:8080"_s),
                                                 QUrl(u"https://127.0.0.1:8443/media/"_s), {});
    return VelmoService::parsePlaylist(body);
}

// The display list in one line per entry, as far as it tells the kinds of cards apart.
QStringList describe(const DisplayList &list, const PlaylistCategorization &categorization)
{
    QStringList lines;
    // Lines come out in display order, so comparing them checks the sorting as well as the
    // content. A kind without a case here would add no line and go unnoticed by the card tests.
    for (qsizetype e = 0; e < list.size(); ++e) {
        switch (list.kind(e)) {
        case DisplayList::Kind::SpecialEventsHeader:
            lines << u"header %1"_s.arg(list.headerCount(e));
            break;
        case DisplayList::Kind::SpecialEventGroup: {
            const SpecialEventGroup &group = list.specialEventGroup(e);
            lines << u"events %1 x%2"_s.arg(group.channel).arg(group.items.size());
            break;
        }
        case DisplayList::Kind::SectionDivider:
            lines << u"divider"_s;
            break;
        case DisplayList::Kind::CatchupChannelGroup: {
            QStringList shows;
            for (const CatchupGroup &show : list.catchupChannelGroup(e).shows)
                shows << u"%1 x%2"_s.arg(show.title).arg(show.episodes.size());
            lines << u"catchup %1: %2"_s.arg(list.catchupChannelGroup(e).channel, shows.join(u", "_s));
            break;
        }
        case DisplayList::Kind::SeasonGroup: {
            QStringList episodes;
            for (const VelmoPlaylistItem &episode : list.seasonGroup(e).episodes) {
                // An episode whose URL yields no episode number is kept as "?", so it still counts
                // in the comparison. " avi" is added for whatever isProblematicFormat() reports
                // about the URL, not by reading the extension here.
                episodes << VelmoService::extractEpisodeNumber(episode.url()).value_or(u"?"_s)
                        + (VelmoService::isProblematicFormat(episode.url()) ? u" avi"_s : QString());
            }
            lines << u"season %1 %2: %3"_s.arg(list.seasonGroup(e).name, list.seasonGroup(e).season,
                                               episodes.join(u", "_s));
            break;
        }
        case DisplayList::Kind::Item: {
            // The count includes the item itself: a film in three versions gives 3 and prints
            // "x3". A count of one or less prints the bare name.
            const qsizetype versions = categorization._getDuplicatesForItem(list.item(e)).size();
            lines << list.item(e).name() + (versions > 1 ? u" x%1"_s.arg(versions) : QString());
            break;
        }
        }
    }
    return lines;
}

// The switches that are set, in the order of the switch list; "invalid" for none at all.
QString describe(const std::optional<DownloadSwitches> &switches)
{
    // A refused text must stay distinct from an accepted one that sets nothing: the first gives
    // "invalid", the second an empty string.
    if (!switches)
        return u"invalid"_s;
    QStringList set;
    const std::pair<const char *, bool> flags[] = {
        {"nolength", switches->noLength}, {"nohead", switches->noHead},     {"norange", switches->noRange},
        {"gzip", switches->gzip},         {"failpart", switches->failPart}, {"fail", switches->fail},
        {"hang", switches->hang},
    };
    for (const auto &[name, on] : flags)
        if (on)
            set << QString::fromLatin1(name);
    const std::pair<const char *, std::optional<qint64>> counts[] = {
        {"cut", switches->cutAfter},    {"cutonce", switches->cutOnceAfter},   {"stallafter", switches->stallAfter},
        {"rate", switches->bytesPerSecond}, {"failfirst", switches->failFirst},
    };
    // Tests whether a count is present, not whether it is non-zero, so "stallafter0" shows up as
    // "stallafter=0" and does not vanish.
    for (const auto &[name, count] : counts)
        if (count)
            set << QString::fromLatin1(name) + u'=' + QString::number(*count);
    return set.join(u' ');
}

} // namespace

// Qt Test pairs each test with the slot of the same name plus "_data" and runs the test once per
// row. A renamed test needs its data slot renamed too, or QFETCH finds no columns.
class TestDemoPortalUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void livePlaylistWindow_data();
    void livePlaylistWindow();
    void liveStallFreezesPlaylistsAndHoldsSegments();
    void byteRange_data();
    void byteRange();
    void downloadSwitches_data();
    void downloadSwitches();
    void blobPiecesMatchTheWhole_data();
    void blobPiecesMatchTheWhole();
    void blobPiecesDifferFromShiftedOnes();
    void demoPlaylistGroups();
    void demoPlaylistCards_data();
    void demoPlaylistCards();
    void filmVersionsTellTheirQuality();
    void popularChannelsMatchThePlaylist_data();
    void popularChannelsMatchThePlaylist();
};

// The rows imply segments of 2,000 ms and a window of four. 12,000,000 / 2,000 = 6000 is the
// newest segment, so the window starts at 5997; modulo 6 its files are 3, 4, 5 and 0. The
// discontinuity sequence counts the wraps already passed by the first segment: 5997 / 6 gives 999.
void TestDemoPortalUnits::livePlaylistWindow_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<qint64>("mediaSequence");
    QTest::addColumn<qint64>("discontinuitySequence");
    QTest::addColumn<QString>("segments"); // segment files in order, "|" marks a discontinuity

    // At 12,000,000 ms segment 6000 (a multiple of the 6-segment loop) is the newest one.
    QTest::newRow("wrap at the end") << 12'000'000LL << 5997LL << 999LL << u"3 4 5 | 0"_s;
    // The last millisecond of segment 6000: 12,001,999 / 2,000 still rounds down to 6000, so
    // nothing may change until the next row's 12,002,000.
    QTest::newRow("same segment, later") << 12'001'999LL << 5997LL << 999LL << u"3 4 5 | 0"_s;
    QTest::newRow("one segment on") << 12'002'000LL << 5998LL << 999LL << u"4 5 | 0 1"_s;
    // The newest segment is 6003 and the window starts at 6000, itself the start of a loop. The
    // wrap before it is no longer marked in the list but counted in the discontinuity sequence,
    // which goes from 999 to 1000.
    QTest::newRow("wrap slid out") << 12'006'000LL << 6000LL << 1000LL << u"0 1 2 3"_s;
}

void TestDemoPortalUnits::livePlaylistWindow()
{
    QFETCH(qint64, msecs);
    QFETCH(qint64, mediaSequence);
    QFETCH(qint64, discontinuitySequence);
    QFETCH(QString, segments);

    const QString playlist = QString::fromUtf8(LivePlaylist::render(msecs, u"ch"_s));
    // The line breaks on both sides make this match a whole line; without the trailing one, an
    // expected 5997 would also accept 59970.
    QVERIFY(playlist.contains(u"\n#EXT-X-MEDIA-SEQUENCE:%1\n"_s.arg(mediaSequence)));
    QVERIFY(playlist.contains(u"\n#EXT-X-DISCONTINUITY-SEQUENCE:%1\n"_s.arg(discontinuitySequence)));
    // An end marker would tell a player that the list is complete, and it would stop reloading a
    // live channel.
    QVERIFY(!playlist.contains(u"#EXT-X-ENDLIST"_s));

    // Reduces the playlist to its segment numbers and discontinuity marks. "ch/seg3.ts" loses the
    // 6 characters of "ch/seg" and the 3 of ".ts", which leaves "3"; other lines are skipped.
    QStringList seen;
    for (const QString &line : playlist.split(u'\n')) {
        if (line == u"#EXT-X-DISCONTINUITY")
            seen << u"|"_s;
        else if (line.startsWith(u"ch/seg"))
            seen << line.sliced(6).chopped(3);
    }
    QCOMPARE(seen.join(u' '), segments);
}

// Drives the router through stall, time passing, a second stall and resume. Frozen playlists are
// compared with what LivePlaylist renders for the moment of the first stall, so the window
// arithmetic is left to livePlaylistWindow().
void TestDemoPortalUnits::liveStallFreezesPlaylistsAndHoldsSegments()
{
    qint64 now = 12'000'000;
    // The clock captures the variable by reference, so each later change of now is seen by the
    // router at once. The variable has to outlive the router.
    PortalRouter router({}, [&now] { return now; });
    // Parses only a request line, without headers. If parsing fails, the error status becomes the
    // response, so the test fails on a status or body and never dereferences an empty optional.
    const auto get = [&router](const QByteArray &target) {
        int errorStatus = 0;
        const std::optional<HttpRequest> request = HttpRequest::parseHead("GET " + target + " HTTP/1.1", &errorStatus);
        return request ? router.route(*request) : HttpResponse::text(errorStatus);
    };

    const HttpResponse stalled = get("/test/live/stall");
    QCOMPARE(stalled.status(), 200);
    QCOMPARE(stalled.body(), "Live channels stalled\n"_ba);
    now += 10'000; // five segments on
    QCOMPARE(get("/live/news-24.m3u8").body(), LivePlaylist::render(12'000'000, u"news-24"_s));
    QCOMPARE(get("/live/sports-two.m3u8").body(), LivePlaylist::render(12'000'000, u"sports-two"_s));
    // A held answer is recognised by a non-null heldBy(); the router returns at once either way,
    // and the holding itself is left to whoever sends the response.
    QCOMPARE_NE(get("/live/sports-one/seg3.ts").heldBy(), nullptr);
    // Stalling again does not move the frozen window.
    QCOMPARE(get("/test/live/stall").status(), 200);
    now += 4'000;
    // Had the second stall taken its own time, 12,010,000, the window would start at segment 6002
    // instead of 5997 and this comparison would fail.
    QCOMPARE(get("/live/news-24.m3u8").body(), LivePlaylist::render(12'000'000, u"news-24"_s));
    // Requests for anything but a segment are answered as ever.
    const HttpResponse notASegment = get("/live/news-24/seg99.ts");
    QCOMPARE(notASegment.heldBy(), nullptr);
    QCOMPARE(notASegment.status(), 404);
    QCOMPARE(get("/test/status/204").status(), 204);

    const HttpResponse resumed = get("/test/live/resume");
    QCOMPARE(resumed.status(), 200);
    QCOMPARE(resumed.body(), "Live channels resumed\n"_ba);
    // After the resume the playlist jumps to the present and does not continue from where it
    // froze: at 12,014,000 the window starts at segment 6004.
    QCOMPARE(get("/live/news-24.m3u8").body(), LivePlaylist::render(now, u"news-24"_s));
    const HttpResponse segment = get("/live/sports-one/seg3.ts");
    QCOMPARE(segment.heldBy(), nullptr);
    QCOMPARE(segment.status(), 404); // this router has no media folder
}

// first and last are both inclusive, so a range holds last - first + 1 bytes. Unsatisfiable rows
// expect 0 and -1, which makes that length 0.
void TestDemoPortalUnits::byteRange_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ByteRange::Kind>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    using K = ByteRange::Kind;
    QTest::newRow("none") << ""_ba << 1000LL << K::Whole << 0LL << 999LL;
    QTest::newRow("closed") << "bytes=0-99"_ba << 1000LL << K::Partial << 0LL << 99LL;
    QTest::newRow("open end") << "bytes=500-"_ba << 1000LL << K::Partial << 500LL << 999LL;
    // A suffix counts from the end: 1000 - 100 = 900. A suffix longer than the file, as in the
    // next row, starts at 0 and does not go negative.
    QTest::newRow("suffix") << "bytes=-100"_ba << 1000LL << K::Partial << 900LL << 999LL;
    QTest::newRow("suffix longer than file") << "bytes=-5000"_ba << 1000LL << K::Partial << 0LL << 999LL;
    QTest::newRow("end clamped") << "bytes=990-2000"_ba << 1000LL << K::Partial << 990LL << 999LL;
    QTest::newRow("last byte") << "bytes=999-999"_ba << 1000LL << K::Partial << 999LL << 999LL;
    // With 1000 bytes the last valid position is 999, so a start of 1000 is already outside. An
    // end beyond the file is merely clamped, as in the "end clamped" row.
    QTest::newRow("start past end") << "bytes=1000-"_ba << 1000LL << K::Unsatisfiable << 0LL << -1LL;
    QTest::newRow("empty suffix") << "bytes=-0"_ba << 1000LL << K::Unsatisfiable << 0LL << -1LL;
    QTest::newRow("empty file") << "bytes=0-"_ba << 0LL << K::Unsatisfiable << 0LL << -1LL;
    // From here on the header is one the parser does not honour. The result is the whole file, the
    // same as without a header, and not an unsatisfiable range.
    QTest::newRow("reversed: ignored") << "bytes=5-2"_ba << 1000LL << K::Whole << 0LL << 999LL;
    QTest::newRow("several: ignored") << "bytes=0-1,5-6"_ba << 1000LL << K::Whole << 0LL << 999LL;
    QTest::newRow("other unit: ignored") << "items=0-5"_ba << 1000LL << K::Whole << 0LL << 999LL;
    QTest::newRow("garbage: ignored") << "bytes=abc-"_ba << 1000LL << K::Whole << 0LL << 999LL;
}

void TestDemoPortalUnits::byteRange()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, size);
    QFETCH(ByteRange::Kind, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    const ByteRange range = ByteRange::parse(header, size);
    QCOMPARE(range.kind(), kind);
    QCOMPARE(range.first(), first);
    QCOMPARE(range.last(), last);
}

// The second column is what describe() prints, which has a fixed order. The rows with every flag
// and every count list their input in exactly the reverse order, so they also show that the order
// of the switches does not matter.
void TestDemoPortalUnits::downloadSwitches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("none") << u"-"_s << QString();
    QTest::newRow("every flag") << u"hang,fail,failpart,gzip,norange,nohead,nolength"_s
                                << u"nolength nohead norange gzip failpart fail hang"_s;
    QTest::newRow("every count") << u"failfirst3,rate500000,stallafter0,cutonce7,cut100000"_s
                                 << u"cut=100000 cutonce=7 stallafter=0 rate=500000 failfirst=3"_s;
    // "cut" is a prefix of "cutonce", as "fail" is of "failfirst" and "failpart". A parser that
    // took the shorter name first would be left with "once5" as the count.
    QTest::newRow("cutonce is not cut") << u"cutonce5"_s << u"cutonce=5"_s;
    QTest::newRow("failfirst is not fail") << u"failfirst2"_s << u"failfirst=2"_s;
    QTest::newRow("a flag with a count") << u"norange,rate500000"_s << u"norange rate=500000"_s;
    // 3,000,000,000 is above the 32-bit signed maximum of 2,147,483,647, so the count has to be
    // parsed as a 64-bit number.
    QTest::newRow("large count") << u"cut3000000000"_s << u"cut=3000000000"_s;

    const QString invalid = u"invalid"_s;
    // One bad piece makes the whole text invalid: the known switches next to it are not kept.
    QTest::newRow("unknown") << u"bogus"_s << invalid;
    QTest::newRow("unknown among known ones") << u"norange,bogus"_s << invalid;
    QTest::newRow("other case") << u"NORANGE"_s << invalid;
    QTest::newRow("empty piece") << u"norange,"_s << invalid;
    QTest::newRow("none among others") << u"-,norange"_s << invalid;
    QTest::newRow("count missing") << u"cut"_s << invalid;
    QTest::newRow("count of a flag") << u"fail2"_s << invalid;
    QTest::newRow("negative count") << u"cut-5"_s << invalid;
    QTest::newRow("count with a space") << u"cut 5"_s << invalid;
    QTest::newRow("count not a number") << u"stallafterx"_s << invalid;
    // Zero is refused for a rate, though "stallafter0" above is a valid count.
    QTest::newRow("rate of nothing") << u"rate0"_s << invalid;
}

void TestDemoPortalUnits::downloadSwitches()
{
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    QCOMPARE(describe(DownloadSwitches::parse(text)), parsed);
}

void TestDemoPortalUnits::blobPiecesMatchTheWhole_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("length");
    QTest::newRow("first byte") << 0LL << 1LL;
    QTest::newRow("inside one word") << 3LL << 4LL;
    QTest::newRow("across a word's end") << 7LL << 2LL;
    QTest::newRow("one whole word") << 8LL << 8LL;
    QTest::newRow("odd start and end") << 13LL << 1001LL;
    // The addition binds more tightly than the streaming operators, so the row holds offset
    // 5,368,709,125 and length 27. The offset does not fit in 32 bits.
    QTest::newRow("beyond 4 GiB") << (5LL << 30) + 5 << 27LL;
}

// Shows that content depends only on the absolute offset, not on where a read begins. For offset
// 13 and length 1001 the reference starts at 8 and has 5 + 1001 + 11 = 1017 bytes; the expected
// piece is cut from it at 5.
void TestDemoPortalUnits::blobPiecesMatchTheWhole()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, length);
    // Against a piece that starts on a word and runs past both ends.
    const qint64 start = offset / 8 * 8;
    // The extra 11 bytes are more than one 8-byte word, so the word holding the last wanted byte
    // is complete in the reference.
    const QByteArray around = DemoBlob::bytes(start, offset - start + length + 11);
    QCOMPARE(DemoBlob::bytes(offset, length), around.sliced(offset - start, length));
}

void TestDemoPortalUnits::blobPiecesDifferFromShiftedOnes()
{
    // No word repeats: a part put whole words away from its place does not match...
    constexpr qsizetype length = 1024 * 1024;
    const QByteArray piece = DemoBlob::bytes(0, length);
    QSet<quint64> words;
    for (qsizetype i = 0; i < length; i += 8)
        words.insert(qFromLittleEndian<quint64>(piece.constData() + i));
    // 1 MiB holds 131,072 words, and a single repeated one would make the set smaller. That covers
    // shifts by whole words within this first MiB; the loop below covers the 1 to 7 bytes between
    // them.
    QCOMPARE(words.size(), length / 8);
    // ... nor does one a few bytes away.
    for (qsizetype shift = 1; shift < 8; ++shift)
        QVERIFY2(piece.sliced(shift, 4096) != piece.first(4096), qPrintable(QString::number(shift)));
}

void TestDemoPortalUnits::demoPlaylistGroups()
{
    const VelmoPlaylist playlist = parsedDemoPlaylist();
    // Compared with the catalogue itself, so an entry the parser drops or splits shows up before
    // the groups are looked at.
    QCOMPARE(playlist.size(), DemoCatalog::playlistEntries().size());

    PlaylistCategorization categorization;
    categorization.setPlaylist(std::make_shared<PlaylistIndex>(playlist));
    // Numbered groups first, highest number first; "Special Events" is a provider group here.
    QCOMPARE(categorization.availableGroups(),
             QStringList({u"10 Sports"_s, u"2 US"_s, u"1 UK"_s, u"ALL On Demand"_s, u"Catchup"_s, u"Live: News"_s,
                          u"Live: Sports"_s, u"Movies"_s, u"Series: Demo Show"_s, u"Special Events"_s, u"UK"_s}));
    // No group has been chosen here: setting the playlist is enough to select the catch-up group.
    QCOMPARE(categorization.selectedGroup(), std::optional(PlaylistCategorization::catchupGroup));
}

void TestDemoPortalUnits::demoPlaylistCards_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("cards");
    QTest::newRow("catch-up, newest channel first")
        << u"Catchup"_s
        << QStringList{u"catchup Demo Sports: Match Replay x2"_s,
                       u"catchup Demo News: Morning Edition x3, Evening Edition x1"_s,
                       u"catchup Demo World: Evening News x1"_s};
    // The three entries named "Demo Voyage (2024)" share one card. A quality in the name, such as
    // "1080p", stays part of the title.
    QTest::newRow("films, one in three versions")
        << u"Movies"_s
        << QStringList{u"Demo Classic (1999)"_s, u"Demo Film One (2023) 1080p"_s, u"Demo Film Three (2021)"_s,
                       u"Demo Film Two (2022) 720p"_s, u"Demo Voyage (2024) x3"_s, u"The Broken Mirror (2020)"_s,
                       u"The Slow Mirror (2020)"_s};
    QTest::newRow("series seasons in token order")
        << u"ALL On Demand"_s
        << QStringList{u"season Demo Chronicles S01: E01, E02, E03"_s, u"season Demo Chronicles S02: E01, E02, ?"_s,
                       u"season Demo Chronicles S10: E01, E02 avi"_s};
    QTest::newRow("special events of every group")
        << PlaylistCategorization::specialEventsGroup
        << QStringList{u"events Demo Arena x1"_s, u"events Demo Sports x3"_s};
    // Unlike the film versions, a channel listed twice keeps both of its cards, each reporting
    // two. The group's events come first, set apart by the divider.
    QTest::newRow("live group with a channel twice and an event")
        << u"10 Sports"_s
        << QStringList{u"header 1"_s, u"events Demo Arena x1"_s, u"divider"_s, u"Demo Sports Arena x2"_s,
                       u"Demo Sports Arena x2"_s, u"Demo Sports Extra"_s};
    QTest::newRow("live group of names with the group's suffix")
        << u"UK"_s << QStringList{u"Demo Cinema HD - UK"_s, u"Demo Music - UK"_s};
}

void TestDemoPortalUnits::demoPlaylistCards()
{
    QFETCH(QString, group);
    QFETCH(QStringList, cards);
    PlaylistCategorization categorization;
    categorization.setPlaylist(std::make_shared<PlaylistIndex>(parsedDemoPlaylist()));
    // Calls the selection handler directly, in place of a click in the interface. It has to follow
    // setPlaylist(), since the display list is built from the playlist's entries.
    categorization._onGroupSelected(group);
    QCOMPARE(describe(*categorization.displayList(), categorization), cards);
}

// The versions carry the same display name, so quality and size can only be told apart by the file
// name in the URL. They are expected in playlist order, not sorted by quality.
void TestDemoPortalUnits::filmVersionsTellTheirQuality()
{
    const VelmoPlaylist playlist = parsedDemoPlaylist();
    QStringList versions;
    for (const VelmoPlaylistItem &item : playlist) {
        if (item.name() != u"Demo Voyage (2024)")
            continue;
        const QString fileName = VelmoService::extractNameFromUrl(item.url()).value_or(item.url());
        // A size that is not found leaves an empty string after the blank, such as "HD ", which
        // fails the comparison below.
        versions << VelmoService::detectQuality(fileName) + u' '
                + VelmoService::extractFileSize(fileName).value_or(QString());
    }
    QCOMPARE(versions, QStringList({u"FHD 2.1GB"_s, u"HD 1.2GB"_s, u"4K 8.4GB"_s}));

    const auto avi = std::find_if(playlist.begin(), playlist.end(),
                                  [](const VelmoPlaylistItem &item) { return item.name() == u"Demo Classic (1999)"; });
    // QVERIFY returns from the test on failure, which keeps the dereferences below away from the
    // end iterator.
    QVERIFY(avi != playlist.end());
    QVERIFY(VelmoService::isProblematicFormat((*avi).url()));
    QCOMPARE(VelmoService::getFileExtension((*avi).url()), std::optional(u"avi"_s));
}

void TestDemoPortalUnits::popularChannelsMatchThePlaylist_data()
{
    // How the playlist screen finds a popular channel: the first entry whose lower-cased name
    // holds the whole lower-cased name, else the first one holding its base name (before " - ",
    // then before "(").
    QTest::addColumn<QString>("popularName");
    QTest::addColumn<QString>("matchedEntry"); // empty: none
    QTest::addColumn<bool>("wholeNameFound");
    QTest::newRow("whole name") << u"Demo News 24"_s << u"Demo News 24"_s << true;
    QTest::newRow("whole name, other case") << u"demo sports one"_s << u"Demo Sports One"_s << true;
    QTest::newRow("whole name with a suffix") << u"Demo Kids - UK"_s << u"Demo Kids - UK"_s << true;
    // The whole lower-cased name is in no entry. Cutting at " - " leaves "demo sports 2", which
    // "Demo Sports 2 HD" contains.
    QTest::newRow("base name only") << u"Demo Sports 2 - US (FHD)"_s << u"Demo Sports 2 HD"_s << false;
    QTest::newRow("not in the playlist") << u"Demo Weather Channel"_s << QString() << false;
}

// Repeats the lookup rule on the catalogue's entries, without the playlist screen. A change to the
// screen's rule has to be made here as well, or the test goes on checking the old one.
void TestDemoPortalUnits::popularChannelsMatchThePlaylist()
{
    QFETCH(QString, popularName);
    QFETCH(QString, matchedEntry);
    QFETCH(bool, wholeNameFound);

    const QList<DemoCatalog::PopularChannel> popular = DemoCatalog::popularChannels();
    // Ties the row to the catalogue: a popular channel that is renamed or removed there fails
    // here, and the row cannot go on testing a name that is no longer offered.
    QVERIFY(std::any_of(popular.begin(), popular.end(),
                        [&](const DemoCatalog::PopularChannel &channel) { return channel.name == popularName; }));

    // Keeps the catalogue's order and length, because a position in this list is used below as an
    // index into playlistEntries().
    QStringList names;
    for (const DemoCatalog::Entry &entry : DemoCatalog::playlistEntries())
        names << entry.name.toLower();
    // Gives the first position in playlist order, or -1 for none. An empty text is contained in
    // every name and would match the first entry.
    const auto firstHolding = [&](const QString &text) {
        const auto found =
            std::find_if(names.begin(), names.end(), [&](const QString &name) { return name.contains(text); });
        return found == names.end() ? -1 : qsizetype(found - names.begin());
    };
    const QString key = popularName.trimmed().toLower();
    const qsizetype whole = firstHolding(key);
    QCOMPARE(whole >= 0, wholeNameFound);
    // section() returns the whole text when the separator is absent, so a plain name passes
    // through unchanged. The final trim removes the blank left before "(".
    const QString base = key.section(u" - "_s, 0, 0).section(u'(', 0, 0).trimmed();
    // The base name is tried only if the whole name is found nowhere, so a whole match wins even
    // over an earlier entry that holds just the base.
    const qsizetype found = whole >= 0 ? whole : firstHolding(base);
    QCOMPARE(found >= 0 ? DemoCatalog::playlistEntries().at(found).name : QString(), matchedEntry);
}

// Creates no application object, so there is no event loop. A test that needs sockets or timers
// would need a different main macro.
QTEST_APPLESS_MAIN(TestDemoPortalUnits)
#include "tst_demo_portal_units.moc"
