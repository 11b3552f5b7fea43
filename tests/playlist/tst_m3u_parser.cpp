// The M3U parse, the address rule and the logo rule, on bodies in memory.

#include "m3u_parser.h"
#include "playlist_error.h"
#include "text_whitespace.h"
#include "settings.h"
#include "velmo_service.h"

#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

const QString mediaBase = u"https://media.example/"_s;

// The base has no trailing slash; the expected addresses show that buildPlaylistUrl puts the slash
// in itself.
Settings portalSettings()
{
    Settings settings;
    settings.portalHttpBase = u"http://portal.example"_s;
    return settings;
}

// The body parsed in place, from a writable copy that the playlist then owns.
std::pair<VelmoPlaylist, qsizetype> parsedInPlace(const QByteArray &body)
{
    // The array deleter is needed because a plain shared_ptr<char> would release the block with
    // delete instead of delete[]. The extra byte keeps the allocation non-empty for an empty body;
    // it is not counted in the size given to the parser.
    const std::shared_ptr<char> copy(new char[size_t(body.size()) + 1], std::default_delete<char[]>());
    std::memcpy(copy.get(), body.constData(), size_t(body.size()));
    M3uParser::Result result = M3uParser::parseInPlace(copy.get(), body.size(), mediaBase, copy);
    // qFatal stops the whole run here, because the QVERIFY family leaves a function with a bare
    // return, which does not compile in a helper that returns a value.
    if (!result.data)
        qFatal("the body did not parse in place: %s", qPrintable(result.error));
    // Read before the return statement, since the braces there move result.data away first and the
    // pointer must not be used after that.
    const qsizetype kept = result.data->text.size();
    return {VelmoPlaylist(std::move(result.data)), kept};
}

// One line per item: name|logo|url|index|group, the group "<null>" when absent.
QStringList describe(const VelmoPlaylist &playlist)
{
    QStringList lines;
    // The arg() call with several arguments fills all the places in one pass, so a percent sign
    // and digit inside a name or URL is not taken for another place. An empty group prints as
    // nothing after the last bar, an absent one as "<null>", so the rows can tell the two apart.
    for (const VelmoPlaylistItem item : playlist)
        lines << u"%1|%2|%3|%4|%5"_s.arg(item.name(), item.logo(), item.url(), QString::number(item.index()),
                                        item.group().value_or(u"<null>"_s));
    return lines;
}

} // namespace

// QtTest runs each private slot as a test and feeds a slot from the one with the same name plus
// _data. Two ways into the parser are held to the same results: parsePlaylist on a body left
// whole, and parseInPlace, through parsedInPlace, on a buffer it may overwrite. describe flattens
// a playlist to text, so one expected list serves both. The remaining slots cover the address
// built from user input, the logo of a single line and the trimming rule.
class TestM3uParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesEntries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");

        // The index counts finished items from 0; the header line takes no number.
        QTest::newRow("header, attributes, url")
            << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-logo=\"http://l/a.png\" group-title=\"News\",Channel One\nhttp://s/1\n")
            << QStringList{u"Channel One|http://l/a.png|http://s/1|0|News"_s};
        // Other lines starting with # leave the pending entry alone, so A still gets the URL two
        // lines below it.
        QTest::newRow("option line between extinf and url")
            << QByteArray("#EXTINF:-1,A\n#EXTVLCOPT:http-user-agent=x\nhttp://s/a\n")
            << QStringList{u"A||http://s/a|0|<null>"_s};
        QTest::newRow("second extinf replaces the first")
            << QByteArray("#EXTINF:-1,First\n#EXTINF:-1,Second\nhttp://s/2\n")
            << QStringList{u"Second||http://s/2|0|<null>"_s};
        // The orphan URL takes no index either: A, the first item made, is numbered 0.
        QTest::newRow("url without extinf gives no item and no index")
            << QByteArray("http://s/orphan\n#EXTINF:-1,A\nhttp://s/a\n")
            << QStringList{u"A||http://s/a|0|<null>"_s};
        // All three names come out empty after trimming, and an empty name is replaced by
        // "Unknown".
        QTest::newRow("unknown names: no comma, trailing comma, comma then blanks")
            << QByteArray("#EXTINF:-1\nu1\n#EXTINF:-1,\nu2\n#EXTINF:-1,   \nu3\n")
            << QStringList{u"Unknown||u1|0|<null>"_s, u"Unknown||u2|1|<null>"_s, u"Unknown||u3|2|<null>"_s};
        // The last comma of the line splits "Hello, World ", leaving only "World". The comma
        // inside the quoted group stays part of the value "x,y".
        QTest::newRow("name is after the last comma, also past attribute commas")
            << QByteArray("#EXTINF:-1 tvg-name=\"a,b\" group-title=\"x,y\",Hello, World \nu\n")
            << QStringList{u"World||u|0|x,y"_s};
        // An empty logo stays empty and does not become the bare base address. An empty group is
        // present but empty, so the third line ends right after its last bar.
        QTest::newRow("relative logo, empty logo, empty group")
            << QByteArray("#EXTINF:-1 tvg-logo=\"logos/a.png\",A\nu1\n#EXTINF:-1 tvg-logo=\"/b.png\",B\nu2\n"
                          "#EXTINF:-1 tvg-logo=\"\" group-title=\"\",C\nu3\n")
            << QStringList{u"A|https://media.example/logos/a.png|u1|0|<null>"_s,
                           u"B|https://media.example//b.png|u2|1|<null>"_s, u"C||u3|2|"_s};
        QTest::newRow("first attribute match wins")
            << QByteArray("#EXTINF:-1 group-title=\"G1\" group-title=\"G2\" tvg-logo=\"http://1\" tvg-logo=\"http://2\",N\nu\n")
            << QStringList{u"N|http://1|u|0|G1"_s};
        // Since "#extinf" opens no entry, the "v" below it is a URL without a pending entry and
        // gives no item.
        QTest::newRow("attribute names are case-sensitive; #extinf is not an entry")
            << QByteArray("#EXTINF:-1 Group-Title=\"G\",N\nu\n#extinf:-1,M\nv\n")
            << QStringList{u"N||u|0|<null>"_s};
        // The bytes E2 80 A8 are U+2028. No match may span it, so the search goes on to the second
        // group-title and finds "c". The literal is split before the b because a hex escape would
        // otherwise swallow that letter as another digit.
        QTest::newRow("a value holding a line separator is passed over for the next match")
            << QByteArray("#EXTINF:-1 group-title=\"a\xE2\x80\xA8" "b\" group-title=\"c\",N\nu\n")
            << QStringList{u"N||u|0|c"_s};
        // The mark at the start has to go before the line is compared with #EXTINF, or the entry
        // would be missed. The other blanks are U+00A0 and U+3000 around the name, U+2003 and
        // U+0085 around the URL.
        QTest::newRow("byte-order mark and unicode blanks are trimmed")
            << QByteArray("\xEF\xBB\xBF#EXTINF:-1,\xC2\xA0Name\xE3\x80\x80\n\xE2\x80\x83http://s/x\xC2\x85\n")
            << QStringList{u"Name||http://s/x|0|<null>"_s};
        // The inner space, the broken escape %zz and the raw é all survive; only the outer blanks
        // go.
        QTest::newRow("url is trimmed but otherwise untouched")
            << QByteArray("#EXTINF:-1,A\n  http://s/a b?x=%zz&y=é \n")
            << QStringList{u"A||http://s/a b?x=%zz&y=é|0|<null>"_s};
        QTest::newRow("pending line at the end is dropped")
            << QByteArray("#EXTINF:-1,A\nhttp://s/a\n#EXTINF:-1,B\n")
            << QStringList{u"A||http://s/a|0|<null>"_s};
        // Attribute values are not trimmed: U+FEFF counts as a blank around a name, yet here it
        // stays in the group.
        QTest::newRow("a value may begin with a byte-order mark")
            << QByteArray("#EXTINF:-1 group-title=\"\xEF\xBB\xBFG\",N\nu\n")
            << QStringList{u"N||u|0|\uFEFFG"_s};
        // With no comma after the attribute, the last comma is the one inside the quotes. The name
        // then runs from there to the closing quote and covers the same bytes as the end of the
        // group, so a parse in place must not spoil one while storing the other. The second entry
        // has the same group but a proper name.
        QTest::newRow("a group value holding the name's comma")
            << QByteArray("#EXTINF:-1 group-title=\"x,yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\"\nu\n"
                          "#EXTINF:-1 group-title=\"x,yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\",N\nv\n")
            << QStringList{u"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\"||u|0|x,yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"_s,
                           u"N||v|1|x,yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"_s};
        // The attribute order must not matter, and a group seen again after another one must still
        // read correctly, as must a name with the same text as a group.
        QTest::newRow("groups repeat, before and after the logo")
            << QByteArray("#EXTINF:-1 group-title=\"G\" tvg-logo=\"http://l/1\",A\nu1\n"
                          "#EXTINF:-1 tvg-logo=\"http://l/2\" group-title=\"G\",B\nu2\n"
                          "#EXTINF:-1 group-title=\"H\",C\nu3\n#EXTINF:-1 group-title=\"G\",G\nu4\n")
            << QStringList{u"A|http://l/1|u1|0|G"_s, u"B|http://l/2|u2|1|G"_s, u"C||u3|2|H"_s, u"G||u4|3|G"_s};
        // An empty body is a valid, empty playlist; parsedInPlace would stop the run if the parser
        // gave no data for it.
        QTest::newRow("empty body") << QByteArray() << QStringList{};
        QTest::newRow("no pairs") << QByteArray("#EXTM3U\n\n# comment\n") << QStringList{};
    }

    void parsesEntries()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(VelmoService::parsePlaylist(body, mediaBase)), expected);
        // A downloaded body is parsed in its own buffer, which keeps only what the items use.
        QCOMPARE(describe(parsedInPlace(body).first), expected);
    }

    // A large body parsed in place gives back what it does not keep as it goes: the items read
    // the same as from a body left whole, and the kept text is what they use.
    void aLargeBodyParsedInPlace()
    {
        // Grows to 48 MiB, made mostly of tvg-id text that no item uses.
        QByteArray body("#EXTM3U\n");
        const QByteArray unused(400, 'x');
        // At i = 100000 the tvg-id has 400 - 250 = 150 letters and the URL is padded with 100,
        // against 400 and none at the start.
        for (int i = 0; body.size() < (qsizetype(48) << 20); ++i) {
            const QByteArray n = QByteArray::number(i);
            // The entries grow longer towards the end, so what is kept outgrows its early share.
            body += "#EXTINF:-1 tvg-id=\"" + unused.left(400 - i / 400) + "\" tvg-logo=\"http://l/" + n
                + ".png\" group-title=\"Group " + QByteArray::number(i % 50) + "\",Name " + n + "\n"
                + "http://s/" + QByteArray(i / 1000, 'p') + n + "\n";
        }
        // parsedInPlace works on its own copy, so body is still intact for this reference result
        // and for the size check at the end.
        const QStringList whole = describe(VelmoService::parsePlaylist(body, mediaBase));
        const auto [playlist, kept] = parsedInPlace(body);
        QCOMPARE(describe(playlist), whole);
        // Half is a loose limit: the tvg-id values alone are more than half the body, so keeping
        // them would break it. On failure the message shows the kept size.
        QVERIFY2(kept < body.size() / 2, qPrintable(QString::number(kept)));
    }

    void lineEndsGiveTheSameItems()
    {
        // The last URL has no line end after it, so the end of the body must close a line too. The
        // blank line before the second entry takes no index.
        const QByteArray lf = "#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://s/a\n\n#EXTINF:-1,B\nhttp://s/b";
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray cr = lf;
        cr.replace("\n", "\r");
        const QStringList expected{u"A||http://s/a|0|G"_s, u"B||http://s/b|1|<null>"_s};
        QCOMPARE(describe(VelmoService::parsePlaylist(lf, mediaBase)), expected);
        QCOMPARE(describe(VelmoService::parsePlaylist(crlf, mediaBase)), expected);
        QCOMPARE(describe(VelmoService::parsePlaylist(cr, mediaBase)), expected);
    }

    // A single bad sequence anywhere has to fail the load, whether it sits in a name, in a URL or
    // outside an entry.
    void rejectsMalformedUtf8_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("lone continuation") << QByteArray("#EXTINF:-1,A\x80\nu\n");
        QTest::newRow("invalid byte") << QByteArray("#EXTINF:-1,A\xFF\nu\n");
        // C0 AF is a two-byte spelling of "/", which UTF-8 allows only as the single byte 2F.
        QTest::newRow("overlong slash") << QByteArray("#EXTINF:-1,\xC0\xAF\nu\n");
        // ED A0 80 would decode to U+D800, half of a surrogate pair.
        QTest::newRow("surrogate") << QByteArray("#EXTINF:-1,\xED\xA0\x80\nu\n");
        QTest::newRow("above U+10FFFF") << QByteArray("#EXTINF:-1,\xF4\x90\x80\x80\nu\n");
        // E2 announces three bytes, but the body ends after two.
        QTest::newRow("cut short at the end") << QByteArray("#EXTINF:-1,A\nu\xE2\x82");
        // The bad byte follows 1000 plain letters and belongs to no entry, so a quick pass over
        // ASCII must still check the tail.
        QTest::newRow("late in a long ASCII run") << QByteArray(1000, 'a') + QByteArray("\xC3");
    }

    void rejectsMalformedUtf8()
    {
        QFETCH(QByteArray, body);
        try {
            (void)VelmoService::parsePlaylist(body, mediaBase);
            // Reached only when nothing was thrown; without it a body that was wrongly accepted
            // would pass the test.
            QFAIL("a malformed body must fail the whole load");
        } catch (const PlaylistError &error) {
            QCOMPARE(error.kind(), PlaylistError::Kind::Format);
            QVERIFY(error.message().contains(u"UTF-8"_s));
        }
    }

    void acceptsEveryWellFormedLength()
    {
        // One character of each encoded length, including the edges of the valid ranges.
        const QByteArray body = "#EXTINF:-1,a\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\nu\n";
        const VelmoPlaylist playlist = VelmoService::parsePlaylist(body, mediaBase);
        QCOMPARE(playlist.size(), 1);
        // "#EXTINF:-1," is 11 bytes and "\nu\n" is 3, so the slice is exactly the name. Comparing
        // bytes shows that each edge, such as U+07FF, U+D7FF or U+10FFFF, is decoded and encoded
        // back unchanged.
        QCOMPARE(playlist.at(0).name().toUtf8(), body.mid(11, body.size() - 11 - 3));
    }

    void buildsPlaylistUrls_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // A code is trimmed, then set between the portal base and ".m3u".
        QTest::newRow("code") << u"  abc123 "_s << u"http://portal.example/abc123.m3u"_s;
        QTest::newRow("http url") << u" http://x.example/list.m3u "_s << u"http://x.example/list.m3u"_s;
        QTest::newRow("https url") << u"https://x.example/l"_s << u"https://x.example/l"_s;
        QTest::newRow("capital scheme counts as a code") << u"HTTP://x"_s << u"http://portal.example/HTTP://x.m3u"_s;
        QTest::newRow("code is not escaped") << u"a b/c"_s << u"http://portal.example/a b/c.m3u"_s;
    }

    void buildsPlaylistUrls()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(VelmoService::buildPlaylistUrl(portalSettings(), input), expected);
    }

    void emptyInputIsAnArgumentError()
    {
        // A null string, ASCII blanks and a lone U+FEFF are all empty once trimmed.
        for (const QString &input : {QString(), u" \t\n"_s, u"\uFEFF"_s}) {
            try {
                (void)VelmoService::buildPlaylistUrl(portalSettings(), input);
                QFAIL("empty input must fail");
            } catch (const PlaylistError &error) {
                QCOMPARE(error.kind(), PlaylistError::Kind::Argument);
                QCOMPARE(error.message(), u"Input cannot be empty"_s);
            }
        }
    }

    void parsesLogo_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << u"#EXTINF:-1 tvg-logo=\"https://l/x.png\",N"_s << u"https://l/x.png"_s;
        QTest::newRow("relative") << u"#EXTINF:-1 tvg-logo=\"p/x.png\",N"_s << u"https://media.example/p/x.png"_s;
        // _parseLogo reports an empty value as absent, just like a missing attribute.
        QTest::newRow("empty") << u"#EXTINF:-1 tvg-logo=\"\",N"_s << u"<null>"_s;
        QTest::newRow("absent") << u"#EXTINF:-1,N"_s << u"<null>"_s;
        // Without a closing quote nothing matches, so the rest of the line is not taken as a logo.
        QTest::newRow("unclosed") << u"#EXTINF:-1 tvg-logo=\"x,N"_s << u"<null>"_s;
    }

    void parsesLogo()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(VelmoService::_parseLogo(line, mediaBase).value_or(u"<null>"_s), expected);
    }

    void trimsLikeThePlayerEverywhere()
    {
        // Only the ends are trimmed; the space between x and y stays.
        QCOMPARE(TextWhitespace::trimmed(u"\uFEFF\u00A0 x y\u2003\u3000"_s), u"x y"_s);
        QCOMPARE(TextWhitespace::trimmed(u"\u200Bx"_s), u"\u200Bx"_s); // zero-width space is not white space
    }
};

// Starts a core application without a GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestM3uParser)
#include "tst_m3u_parser.moc"
