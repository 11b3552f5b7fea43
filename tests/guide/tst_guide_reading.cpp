// Reading a guide: its times, titles and encodings, the programmes kept around now, what is on
// now, and guide files plain, compressed or broken.

#include "guide/epg_guide.h"
#include "guide/guide_cache_file.h"
#include "guide/guide_reader.h"
#include "guide/xml_text.h"
#include "guide/xmltv_time.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// The texts passed in carry no zone, so fromString reads them as local time. setTimeSpec then
// relabels the same clock digits as UTC without shifting them: "2024-01-01T11:00:00" stays 11:00.
// Converting with toUTC() instead would move it by the 5:30 of the zone set in initTestCase.
QDateTime utc(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time;
}

QByteArray gzip(const QByteArray &text)
{
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own zlib
    // wrapper.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is asked after deflateInit2, so its bound covers the gzip wrapper too. With
    // that much room the single deflate call with Z_FINISH below can complete the stream, and no
    // loop is needed.
    QByteArray out(int(deflateBound(&z, uLong(text.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case; cutting it to total_out removes the uninitialized
    // tail, which would otherwise follow the gzip data as garbage.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The arguments go in as raw bytes, with nothing escaped or re-encoded, so a test can place an
// entity or a malformed byte in a title and have the reader meet it unchanged.
QByteArray programme(const QByteArray &channel, const QByteArray &start, const QByteArray &stop, const QByteArray &title)
{
    return "  <programme start=\"" + start + "\" stop=\"" + stop + "\" channel=\"" + channel + "\">\n    <title>" + title
        + "</title>\n  </programme>\n";
}

// The encoding changes only the declaration. The caller must supply programmes whose bytes are
// already in that encoding.
QByteArray guide(const QByteArray &programmes, const QByteArray &encoding = "UTF-8")
{
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<tv>\n" + programmes + "</tv>\n";
}

EpgProgram at(const QString &title, const QString &start, const QString &stop)
{
    return {title, utc(start), utc(stop)};
}

} // namespace

class TestGuideReading : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    // Returns an empty path when the file cannot be opened or is written short. The local QFile is
    // closed, and so flushed, on return, before a test reads the path. WriteOnly truncates, so
    // rows that reuse a name do not see the previous row's bytes.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A zone with a half-hour offset and no summer time: local times show it.
        qputenv("TZ", "Asia/Kolkata");
        // The C library takes up the changed TZ here; this has to come before the tests that
        // format local times.
        tzset();
    }

    // The offset is subtracted from the clock time to reach UTC: 12:00 at +0530 is 06:30, and
    // 12:00 at -0330 is 15:30.
    void times_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<QString>("instant"); // empty: none
        QTest::newRow("+0100") << "20240101120000"_ba << "+0100"_ba << u"2024-01-01T11:00:00"_s;
        QTest::newRow("+0530") << "20240101120000"_ba << "+0530"_ba << u"2024-01-01T06:30:00"_s;
        QTest::newRow("-0330") << "20240101120000"_ba << "-0330"_ba << u"2024-01-01T15:30:00"_s;
        // 00:30 less one hour falls on the previous day, which in the leap year 2024 is 29
        // February.
        QTest::newRow("into the day before") << "20240301003000"_ba << "+0100"_ba << u"2024-02-29T23:30:00"_s;
        QTest::newRow("month 13 carries over") << "20241301000000"_ba << "+0000"_ba << u"2025-01-01T00:00:00"_s;
        // The text has the right length of fourteen, so only its last character can make it fail.
        QTest::newRow("not digits") << "2024010112000x"_ba << "+0000"_ba << QString();
        // Five characters, as many as a valid offset has, so a check of the length alone would let
        // it through.
        QTest::newRow("offset without sign") << "20240101120000"_ba << "01000"_ba << QString();
    }
    void times()
    {
        QFETCH(QByteArray, digits);
        QFETCH(QByteArray, offset);
        QFETCH(QString, instant);
        const std::optional<qint64> seconds = xmltvInstant(digits, offset);
        // Checks both directions: a bad input must give no value, and a good one must give one.
        // Only then is the value itself compared.
        QCOMPARE(seconds.has_value(), !instant.isEmpty());
        if (seconds)
            QCOMPARE(QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC), utc(instant));
    }

    void entities_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("the five") << u"&lt;Earth&gt; &amp; &quot;Sky&quot; &apos;s"_s << u"<Earth> & \"Sky\" 's"_s;
        // A decoder that ran over its own output would turn this into a plain quotation mark; the
        // result of replacing &amp; must not be decoded again.
        QTest::newRow("one pass: &amp;quot;") << u"&amp;quot;"_s << u"&quot;"_s;
        QTest::newRow("one pass: &amp;amp;") << u"&amp;amp;"_s << u"&amp;"_s;
        // U+1F600 lies above U+FFFF, so the decoder has to write it as two UTF-16 units in the
        // QString.
        QTest::newRow("character references") << u"Caf&#233; &#x1F600;"_s << u"Café 😀"_s;
        // An unknown name, the null character, a lone surrogate and bare ampersands are left as
        // text rather than dropped or replaced.
        QTest::newRow("kept as they are") << u"AT&T &nbsp; &#0; &#xD800; & ;"_s << u"AT&T &nbsp; &#0; &#xD800; & ;"_s;
    }
    void entities()
    {
        QFETCH(QString, raw);
        QFETCH(QString, decoded);
        QCOMPARE(XmlText::decodeEntities(raw), decoded);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("encoding"); // -1: not known
        QTest::newRow("none") << "<tv>"_ba << int(XmlEncoding::Utf8);
        QTest::newRow("declaration without encoding") << "<?xml version=\"1.0\"?>"_ba << int(XmlEncoding::Utf8);
        // The three BOM bytes come before the declaration, and the attributes use single quotes;
        // neither may hide the encoding.
        QTest::newRow("utf-8 after a BOM") << "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>"_ba << int(XmlEncoding::Utf8);
        QTest::newRow("ISO-8859-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_ba << int(XmlEncoding::Latin1);
        QTest::newRow("windows-1252") << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"_ba << int(XmlEncoding::Windows1252);
        QTest::newRow("UTF-16") << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_ba << -1;
    }
    void encodings()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, encoding);
        const std::optional<XmlEncoding> declared = XmlText::declaredEncoding(head);
        QCOMPARE(declared ? int(*declared) : -1, encoding);
    }

    // Started strictly before now and stops strictly after it; the first such in start order.
    void nowPlaying()
    {
        // The programmes are given out of start order on purpose, so the lookups below depend on
        // the guide sorting them. Channels "a" and "A" must stay apart.
        const EpgGuide guide({{u"a"_s,
                               {at(u"Late"_s, u"2024-12-15T12:00:00"_s, u"2024-12-15T13:00:00"_s),
                                at(u"Long"_s, u"2024-12-15T10:00:00"_s, u"2024-12-15T14:00:00"_s),
                                at(u"Early"_s, u"2024-12-15T09:00:00"_s, u"2024-12-15T10:00:00"_s)}},
                              {u"A"_s, {at(u"Other case"_s, u"2024-12-15T09:00:00"_s, u"2024-12-15T18:00:00"_s)}}});
        // nowPlaying returns a null pointer when nothing is on; "-" stands for that, so each check
        // can be one string comparison.
        const auto title = [&guide](const QString &channel, const QString &now) {
            const EpgProgram *on = guide.nowPlaying(channel, utc(now));
            return on ? on->title : u"-"_s;
        };
        QCOMPARE(title(u"a"_s, u"2024-12-15T09:30:00"_s), u"Early"_s);
        QCOMPARE(title(u"a"_s, u"2024-12-15T10:00:00"_s), u"-"_s); // Early stops, Long starts: neither
        QCOMPARE(title(u"a"_s, u"2024-12-15T12:30:00"_s), u"Long"_s); // Long started first
        QCOMPARE(title(u"a"_s, u"2024-12-15T14:00:00"_s), u"-"_s);
        QCOMPARE(title(u"A"_s, u"2024-12-15T12:30:00"_s), u"Other case"_s);
        QCOMPARE(title(u"b"_s, u"2024-12-15T12:30:00"_s), u"-"_s);
        QCOMPARE(guide.programs(u"a"_s).first().title, u"Early"_s); // sorted by start
        // The ids come out sorted by character code, capital "A" before small "a".
        QCOMPARE(guide.channelIds(), (QStringList{u"A"_s, u"a"_s}));
        // timeRange shows local time: 09:00 UTC plus 5:30 is 14:30.
        QCOMPARE(guide.programs(u"a"_s).first().timeRange(), u"14:30 - 15:30"_s); // in Kolkata
    }

    // Kept: a start from six hours before now to 48 hours after, both included; the stop is not looked at.
    void keepsTheWindowAroundNow()
    {
        // With now at 12:00 on the 15th, the window runs from 06:00 that day to 12:00 on the 17th.
        // The programme starting at 05:59:59 is dropped although it is still running at now.
        const QByteArray text = guide(programme("c", "20241215060000 +0000", "20241215190000 +0000", "six hours before")
                                      + programme("c", "20241215055959 +0000", "20241215200000 +0000", "a second more")
                                      + programme("c", "20241217120000 +0000", "20241217130000 +0000", "48 hours after")
                                      + programme("c", "20241217120001 +0000", "20241217130000 +0000", "a second later")
                                      + programme("d", "20241215133000 +0100", "20241215120000 -0100", "own offsets"));
        const GuideReader::Result read = GuideReader::readFile(write(u"window.xml"_s, text), utc(u"2024-12-15T12:00:00"_s));
        QVERIFY2(read.guide, qPrintable(read.error));
        // Counts over both channels: two of "c" and one of "d".
        QCOMPARE(read.kept, 3);
        const QList<EpgProgram> kept = read.guide->programs(u"c"_s);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].title, u"six hours before"_s);
        QCOMPARE(kept[1].title, u"48 hours after"_s);
        // value(0) gives a default programme if the list is empty, so a lost entry fails the
        // comparisons instead of reading out of range.
        const EpgProgram own = read.guide->programs(u"d"_s).value(0);
        QCOMPARE(own.start, utc(u"2024-12-15T12:30:00"_s));
        QCOMPARE(own.stop, utc(u"2024-12-15T13:00:00"_s));
    }

    void readsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title"); // of the one programme; empty: the file is refused
        const QByteArray one = programme("c", "20241215110000 +0000", "20241215130000 +0000", "Caf\xC3\xA9 &amp; Co");
        QTest::newRow("plain") << guide(one) << u"Café & Co"_s;
        QTest::newRow("gzip") << gzip(guide(one)) << u"Café & Co"_s;
        // The first 40 bytes are the 39-byte declaration line and the "<" of "<tv>". A reader that
        // stopped at the end of the first member would find no programme.
        QTest::newRow("gzip in two members") << gzip(guide(one).first(40)) + gzip(guide(one).sliced(40)) << u"Café & Co"_s;
        // A gzip stream ends with eight bytes of checksum and length, so removing ten also cuts
        // two bytes of the compressed data.
        QTest::newRow("gzip cut short") << gzip(guide(one)).chopped(10) << QString();
        QTest::newRow("gzip magic, then no gzip") << "\x1F\x8B not gzip at all"_ba << QString();
        QTest::newRow("ISO-8859-1") << guide(programme("c", "20241215110000 +0000", "20241215130000 +0000", "Caf\xE9"), "ISO-8859-1") << u"Café"_s;
        // Byte 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so
        // this row tells the two decoders apart.
        QTest::newRow("windows-1252") << guide(programme("c", "20241215110000 +0000", "20241215130000 +0000", "\x80 5"), "windows-1252") << u"€ 5"_s;
        // One bad byte costs only its own character, which becomes U+FFFD; the guide is still
        // accepted.
        QTest::newRow("malformed UTF-8 in a title") << guide(programme("c", "20241215110000 +0000", "20241215130000 +0000", "a\xFF")) << u"a\uFFFD"_s;
        QTest::newRow("UTF-16") << guide(one, "UTF-16") << QString();
    }
    void readsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        const GuideReader::Result read = GuideReader::readFile(write(u"guide"_s, bytes), utc(u"2024-12-15T12:00:00"_s));
        QCOMPARE(bool(read.guide), !title.isEmpty());
        if (!read.guide) {
            QVERIFY(read.error.startsWith(u"Cannot read the guide "_s));
            return;
        }
        // The accepted rows hold one programme from 11:00 to 13:00, so it is on at noon.
        const EpgProgram *on = read.guide->nowPlaying(u"c"_s, utc(u"2024-12-15T12:00:00"_s));
        QVERIFY(on);
        QCOMPARE(on->title, title);
    }

    // A small body that inflates beyond the limit is refused, and the cache stays as it was.
    void inflatingStopsAtTheLimit()
    {
        const QString cache = write(u"epg_cache.xml"_s, "old");
        const QString bomb = write(u"bomb.gz"_s, gzip(guide(QByteArray(1 << 20, ' '))));
        // The limit of 64 KiB is below one MiB, hence the 0 in the message.
        QCOMPARE(GuideCacheFile::inflateInto(bomb, cache, 64 * 1024), u"Larger than 0 MiB uncompressed"_s);
        QFile file(cache);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "old");
        // 2 << 20 is 2 MiB, enough for the 1 MiB of blanks and the few bytes around them. An empty
        // string means success.
        QVERIFY(GuideCacheFile::inflateInto(bomb, cache, 2 << 20).isEmpty());
        QCOMPARE(QFileInfo(cache).size(), guide(QByteArray(1 << 20, ' ')).size());
    }

    void missingFile()
    {
        const GuideReader::Result read = GuideReader::readFile(_dir.filePath(u"none.xml"_s), QDateTime::currentDateTimeUtc());
        QVERIFY(!read.guide);
        QVERIFY(read.error.contains(u"none.xml"_s));
    }
};

QTEST_APPLESS_MAIN(TestGuideReading)
#include "tst_guide_reading.moc"
