// Which addresses from the availability answer may reach the browser: web pages only, and trailers
// only as videos of the video site on its own hosts.

#include "availability/outside_links.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestOutsideLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void webLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://www.example.com/title/603?ref=x"_s << true;
        QTest::newRow("http, capitals in the scheme") << u"HTTP://example.com/t"_s << true;
        QTest::newRow("script") << u"javascript:alert(1)"_s << false;
        QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("an app's own scheme") << u"netflix://title/80100172"_s << false;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
        QTest::newRow("no host") << u"https:///path"_s << false;
        QTest::newRow("no address") << u"not a link"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void webLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(webLinkOf(link).has_value(), opens);
    }

    void trailerIds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id"); // empty: nothing opens
        QTest::newRow("watch page") << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s << u"dQw4w9WgXcQ"_s;
        QTest::newRow("bare domain, more items") << u"https://youtube.com/watch?list=PL1&v=a_b-C9"_s << u"a_b-C9"_s;
        QTest::newRow("mobile subdomain") << u"https://m.youtube.com/watch?v=abc"_s << u"abc"_s;
        QTest::newRow("short link") << u"https://youtu.be/abc123?t=10"_s << u"abc123"_s;
        QTest::newRow("short link, empty path") << u"https://youtu.be/"_s << QString();
        QTest::newRow("short link, no path") << u"https://youtu.be"_s << QString();
        QTest::newRow("watch page without v") << u"https://www.youtube.com/watch"_s << QString();
        QTest::newRow("look-alike host") << u"https://youtube.com.evil.example/watch?v=abc"_s << QString();
        QTest::newRow("host that contains the name") << u"https://notyoutube.com/watch?v=abc"_s << QString();
        QTest::newRow("short link look-alike") << u"https://youtu.be.evil.example/abc"_s << QString();
        QTest::newRow("plain http") << u"http://www.youtube.com/watch?v=abc"_s << QString();
        QTest::newRow("an id that is more than an id") << u"https://www.youtube.com/watch?v=a%26b%3Dc"_s << QString();
        QTest::newRow("user info before a foreign host") << u"https://youtube.com@evil.example/watch?v=abc"_s << QString();
        QTest::newRow("no address") << u"youtube.com"_s << QString();
    }
    void trailerIds()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        QCOMPARE(youTubeVideoIdOf(url).value_or(QString()), id);
    }
};

QTEST_GUILESS_MAIN(TestOutsideLinks)
#include "tst_outside_links.moc"
