// The guide's programmes are found exactly where the guide's pattern finds them, whichever way
// the text is cut into pieces.

#include "guide/xmltv_scanner.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The pattern itself, as the reference (\d written as the ASCII digits it means). PCRE's \s with
// Unicode properties takes the same white space as the scanner but for U+0085 and U+FEFF, which
// the fixtures leave out.
const QRegularExpression pattern(
    uR"re(<programme start="([0-9]{14})\s*([+-][0-9]{4})"\s*stop="([0-9]{14})\s*([+-][0-9]{4})"\s*channel="([^"]+)">\s*<title[^>]*>([^<]*)</title>(?:\s*<desc[^>]*>([^<]*)</desc>)?)re"_s,
    QRegularExpression::UseUnicodePropertiesOption);

using Found = QList<QStringList>; // start, offset, stop, offset, channel, title of each match

// Both sides turn their matches into lists of six strings, so results compare directly. The
// description, the pattern's seventh group, is left out.
Found byPattern(const QByteArray &text)
{
    Found found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(QString::fromUtf8(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.captured(1), match.captured(2), match.captured(3), match.captured(4), match.captured(5),
                      match.captured(6)});
    }
    return found;
}

// The text in two pieces cut at `cut`, the first piece's undone bytes coming again before the
// second, as a reader does.
Found byScanner(const QByteArray &text, qsizetype cut)
{
    Found found;
    const auto keep = [&found](const XmltvScanner::Match &m) {
        found.append({QString::fromUtf8(m.start), QString::fromUtf8(m.startOffset), QString::fromUtf8(m.stop),
                      QString::fromUtf8(m.stopOffset), QString::fromUtf8(m.channel), QString::fromUtf8(m.title)});
    };
    const XmltvScanner scanner(XmlEncoding::Utf8);
    // The first piece is scanned as not final, so the scanner may hold back an unfinished
    // candidate. What it returns is the number of bytes it is done with, and the second scan
    // starts there. Counting too many would lose a match across the cut; counting too few could
    // report one twice.
    const qsizetype done = scanner.scan(QByteArrayView(text).first(cut), false, keep);
    const qsizetype rest = scanner.scan(QByteArrayView(text).sliced(done), true, keep);
    // The final scan must account for the whole remainder. If it does not, this extra entry makes
    // the result differ from the pattern's, so the caller's comparison fails.
    if (rest != text.size() - done)
        found.append({u"a final scan left bytes undone"_s});
    return found;
}

// Extra is placed straight after the closing title tag, where the pattern looks for a description.
QByteArray programme(const QByteArray &channel, const QByteArray &title, const QByteArray &extra = {})
{
    return "<programme start=\"20241215120000 +0000\" stop=\"20241215130000 +0000\" channel=\"" + channel
        + "\">\n    <title lang=\"en\">" + title + "</title>" + extra + "\n  </programme>\n";
}

} // namespace

class TestXmltvScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected count checks the reference as well: without it, a pattern that matched nothing
    // would agree with a scanner that found nothing.
    void matchesAsThePattern_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("matches");
        QTest::newRow("two programmes") << programme("a.uk", "News") + programme("b.uk", "Weather") << 2;
        QTest::newRow("with descriptions")
            << programme("a.uk", "News", "<desc>Today</desc>") + programme("b.uk", "Quiz", "\n <desc lang=\"en\">x</desc>")
            << 2;
        QTest::newRow("no space before the offset, spaces between attributes")
            << QByteArray("<programme start=\"20241215120000+0100\"\n\tstop=\"20241215130000 -0330\"   channel=\"c\"><title>T</title>")
            << 1;
        // Each wide space takes two or three bytes in UTF-8, so some cuts fall inside one. The
        // literal is broken before "channel" because its "c" would otherwise be read as another
        // hex digit of \xA9.
        QTest::newRow("wide white space (U+00A0, U+3000, U+2029)")
            << QByteArray("<programme start=\"20241215120000\xC2\xA0+0100\"\xE3\x80\x80stop=\"20241215130000 +0100\"\xE2\x80\xA9"
                          "channel=\"c\">\xC2\xA0<title>T</title>")
            << 1;
        // U+00A1 begins with the same byte, 0xC2, as the no-break space, so the scanner has to
        // look at the second byte too.
        QTest::newRow("a space that is not white (U+00A1)")
            << QByteArray("<programme start=\"20241215120000\xC2\xA1+0100\" stop=\"20241215130000 +0100\" channel=\"c\"><title>T</title>")
            << 0;
        QTest::newRow("channel before start") << QByteArray("<programme channel=\"c\" start=\"20241215120000 +0000\" stop=\"20241215130000 +0000\"><title>T</title>") << 0;
        QTest::newRow("another attribute") << QByteArray("<programme start=\"20241215120000 +0000\" stop=\"20241215130000 +0000\" channel=\"c\" catchup=\"1\"><title>T</title>") << 0;
        QTest::newRow("title not first") << programme("c", "T").replace("<title lang=\"en\">", "<sub-title/><title>") << 0;
        // Only the start time contains this text, so the stop keeps its fourteen digits.
        QTest::newRow("thirteen digits") << programme("c", "T").replace("20241215120000", "2024121512000") << 0;
        QTest::newRow("empty channel") << programme("", "T") << 0;
        QTest::newRow("empty title, entities kept raw") << programme("c", "") + programme("d", "A &amp; B") << 2;
        // The title's text ends at the first "<", and what follows there is "<b>" instead of the
        // closing tag.
        QTest::newRow("markup inside the title") << programme("c", "A <b>bold</b> one") << 0;
        // After giving up on the first candidate, the scanner has to go on searching behind it.
        QTest::newRow("a failed candidate before a good one")
            << QByteArray("<programme start=\"2024\">") + programme("c", "T") << 1;
        QTest::newRow("a programme inside a description's tag is taken by the description")
            << programme("a", "T", "<desc " + programme("b", "U").chopped(20) + "</desc>") << 1;
        // The description is optional, so an unclosed one does not spoil the match that ended with
        // the title.
        QTest::newRow("a description cut off") << programme("a", "T", "<desc>never closed") << 1;
        // Sixty bytes end right after the fourteen digits of the stop time. The final scan must
        // drop this remainder without reporting it.
        QTest::newRow("text ending inside a match") << programme("a", "T") + programme("b", "U").first(60) << 1;
    }
    void matchesAsThePattern()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, matches);
        const Found expected = byPattern(text);
        QCOMPARE(expected.size(), matches);
        // Cuts at 0 and at the text's full size are included, so either piece may be empty. The
        // cuts in between fall at each byte, also inside tags, digits and multi-byte characters.
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            const Found found = byScanner(text, cut);
            if (found != expected)
                QFAIL(qPrintable(u"cut at %1: %2 instead of %3"_s.arg(cut).arg(found.size()).arg(expected.size())));
        }
    }

    // In a single-byte encoding, byte 0xA0 is the no-break space, and no UTF-8 sequence is one.
    void latin1WhiteSpace()
    {
        const QByteArray text = "<programme start=\"20241215120000\xA0+0100\" stop=\"20241215130000 +0100\" channel=\"c\">"
                                "\xA0<title>Caf\xE9</title>";
        int latin1 = 0;
        // A failing QCOMPARE returns only from the lambda and skips the count, so the check after
        // the scan fails too. The title arrives as the raw Latin-1 byte, not decoded.
        XmltvScanner(XmlEncoding::Latin1).scan(text, true, [&](const XmltvScanner::Match &m) {
            QCOMPARE(m.title, "Caf\xE9");
            ++latin1;
        });
        QCOMPARE(latin1, 1);
        int utf8 = 0;
        // A lone 0xA0 is a continuation byte in UTF-8, so the same text has no white space there
        // and nothing matches.
        XmltvScanner(XmlEncoding::Utf8).scan(text, true, [&](const XmltvScanner::Match &) { ++utf8; });
        QCOMPARE(utf8, 0);
    }
};

QTEST_APPLESS_MAIN(TestXmltvScanner)
#include "tst_xmltv_scanner.moc"
