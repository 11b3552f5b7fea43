// What of an address may be logged: never a user part, a portal user's path, other path segments
// that may hold a password, or the query.

#include "redacted_url.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRedactedUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void address_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("logged");
        QTest::newRow("portal user address") << u"https://portal.example/u/alice/s3cret"_s
                                             << u"https://portal.example/u/…"_s;
        QTest::newRow("user part and port") << u"http://alice:s3cret@host.example:8080/live/1.ts"_s
                                            << u"http://host.example:8080/…/1.ts"_s;
        QTest::newRow("credentials in the path") << u"http://host/live/alice/s3cret/12345.ts"_s
                                                 << u"http://host/…/12345.ts"_s;
        QTest::newRow("credentials in the query") << u"http://host/get.php?username=alice&password=s3cret"_s
                                                  << u"http://host/….php?…"_s;
        QTest::newRow("a code as the file name") << u"http://portal.example/abc123.m3u"_s
                                                 << u"http://portal.example/….m3u"_s;
        QTest::newRow("fragment") << u"https://host/a/b.m3u8#s3cret"_s << u"https://host/…/b.m3u8"_s;
        QTest::newRow("host only") << u"https://host"_s << u"https://host"_s;
        QTest::newRow("local file") << u"/home/alice/Videos/film.mp4"_s << u"…/film.mp4"_s;
        QTest::newRow("file URL") << u"file:///home/alice/film.mkv"_s << u"…/film.mkv"_s;
    }
    void address()
    {
        QFETCH(QString, address);
        QFETCH(QString, logged);
        QCOMPARE(RedactedUrl::of(address), logged);
    }

    void addressesInsideText()
    {
        const QString text = u"Failed to open https://portal.example/u/alice/s3cret: 404, then "
                             "'http://alice:pw@h/x/y.ts' too"_s;
        QCOMPARE(RedactedUrl::inText(text),
                 u"Failed to open https://portal.example/u/…: 404, then 'http://h/…/y.ts' too"_s);
        QCOMPARE(RedactedUrl::inText(u"no address here"_s), u"no address here"_s);
    }
};

QTEST_GUILESS_MAIN(TestRedactedUrl)
#include "tst_redacted_url.moc"
