// The demo portal's pure parts, by tables: Range header parsing and the live playlist window.

#include "tools/demo_portal/byte_range.h"
#include "tools/demo_portal/live_playlist.h"

#include <QTest>

using namespace Qt::StringLiterals;
using DemoPortalDetail::ByteRange;
using DemoPortalDetail::LivePlaylist;

class TestDemoPortalUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void livePlaylistWindow_data();
    void livePlaylistWindow();
    void byteRange_data();
    void byteRange();
};

void TestDemoPortalUnits::livePlaylistWindow_data()
{
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<qint64>("mediaSequence");
    QTest::addColumn<qint64>("discontinuitySequence");
    QTest::addColumn<QString>("segments"); // segment files in order, "|" marks a discontinuity

    // At 12,000,000 ms segment 6000 (a multiple of the 6-segment loop) is the newest one.
    QTest::newRow("wrap at the end") << 12'000'000LL << 5997LL << 999LL << u"3 4 5 | 0"_s;
    QTest::newRow("same segment, later") << 12'001'999LL << 5997LL << 999LL << u"3 4 5 | 0"_s;
    QTest::newRow("one segment on") << 12'002'000LL << 5998LL << 999LL << u"4 5 | 0 1"_s;
    QTest::newRow("wrap slid out") << 12'006'000LL << 6000LL << 1000LL << u"0 1 2 3"_s;
}

void TestDemoPortalUnits::livePlaylistWindow()
{
    QFETCH(qint64, msecs);
    QFETCH(qint64, mediaSequence);
    QFETCH(qint64, discontinuitySequence);
    QFETCH(QString, segments);

    const QString playlist = QString::fromUtf8(LivePlaylist::render(msecs, u"ch"_s));
    QVERIFY(playlist.contains(u"\n#EXT-X-MEDIA-SEQUENCE:%1\n"_s.arg(mediaSequence)));
    QVERIFY(playlist.contains(u"\n#EXT-X-DISCONTINUITY-SEQUENCE:%1\n"_s.arg(discontinuitySequence)));
    QVERIFY(!playlist.contains(u"#EXT-X-ENDLIST"_s));

    QStringList seen;
    for (const QString &line : playlist.split(u'\n')) {
        if (line == u"#EXT-X-DISCONTINUITY")
            seen << u"|"_s;
        else if (line.startsWith(u"ch/seg"))
            seen << line.sliced(6).chopped(3);
    }
    QCOMPARE(seen.join(u' '), segments);
}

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
    QTest::newRow("suffix") << "bytes=-100"_ba << 1000LL << K::Partial << 900LL << 999LL;
    QTest::newRow("suffix longer than file") << "bytes=-5000"_ba << 1000LL << K::Partial << 0LL << 999LL;
    QTest::newRow("end clamped") << "bytes=990-2000"_ba << 1000LL << K::Partial << 990LL << 999LL;
    QTest::newRow("last byte") << "bytes=999-999"_ba << 1000LL << K::Partial << 999LL << 999LL;
    QTest::newRow("start past end") << "bytes=1000-"_ba << 1000LL << K::Unsatisfiable << 0LL << -1LL;
    QTest::newRow("empty suffix") << "bytes=-0"_ba << 1000LL << K::Unsatisfiable << 0LL << -1LL;
    QTest::newRow("empty file") << "bytes=0-"_ba << 0LL << K::Unsatisfiable << 0LL << -1LL;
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

QTEST_APPLESS_MAIN(TestDemoPortalUnits)
#include "tst_demo_portal_units.moc"
