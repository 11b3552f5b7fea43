// velmo-tool as scripts use it: exact JSON of parse and categorize, --count, and errors with status 1.

#include "tests/support/demo_portal_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What one run of the tool left behind; a status of -1 means that the process did not exit
// normally.
struct Run
{
    int status;
    QByteArray out;
    QByteArray err;
};

// `settings` replace the test's own (a port nothing listens on).
Run velmoTool(const QStringList &arguments, const QList<QPair<QString, QString>> &settings = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELMO_MEDIA_BASE_URL"_s, u"https://media.example/"_s);
    environment.insert(u"VELMO_PORTAL_HTTP_BASE"_s, u"http://127.0.0.1:9"_s);
    // Inserted last, so an entry of the same name replaces the default above.
    for (const auto &[name, value] : settings)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMO_TOOL_PATH), arguments);
    // Waited for with this thread's events running: a portal in this process answers meanwhile.
    (void)QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// A file that cannot be opened gives an empty array, so the comparison with the tool's output
// fails instead of the helper.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(VELMO_TEST_DATA) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test starts the built tool as a process of its own through velmoTool() and judges it by
// exit status and output alone. Expected JSON is compared byte for byte, so key order, spacing and
// the final newline are part of what is checked.
class TestVelmoTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsePrintsTheItemsAsJson()
    {
        const Run run = velmoTool({u"parse"_s, QStringLiteral(VELMO_TEST_DATA "/small.m3u")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, fixture(u"small.expected.json"_s));
    }

    void countPrintsTheNumber()
    {
        const Run run = velmoTool({u"parse"_s, QStringLiteral(VELMO_TEST_DATA "/small.m3u"), u"--count"_s});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QByteArray("3\n"));
    }

    // Each row's options are appended to the same command and playlist, and its expected output is
    // a file in the test data.
    void categorizePrintsGroupsAndTheDisplayList_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default selection") << QStringList() << u"categorize.default.json"_s;
        QTest::newRow("no group") << QStringList{u"--no-group"_s} << u"categorize.no-group.json"_s;
        QTest::newRow("live group with guide map")
            << QStringList{u"--group"_s, u"2 UK"_s, u"--guide-map"_s, QStringLiteral(VELMO_TEST_DATA "/guide_map.json")}
            << u"categorize.live-guide.json"_s;
        QTest::newRow("search by URL name") << QStringList{u"--no-group"_s, u"--search"_s, u"extended"_s}
                                            << u"categorize.search-url-name.json"_s;
    }

    void categorizePrintsGroupsAndTheDisplayList()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        const Run run = velmoTool(QStringList{u"categorize"_s, QStringLiteral(VELMO_TEST_DATA "/categorize.m3u")} + options);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, fixture(expected));
    }

    // What a user pastes, downloaded over HTTPS from the demo portal (its own CA trusted): the
    // items and nothing on stderr.
    void parsesAPortalAddressQuietly()
    {
        // Declared before the portal, so the folder is removed only after the portal that was
        // started on it is gone.
        QTemporaryDir portalDir;
        QString error;
        const auto portal = DemoPortalFixture::start(portalDir.path(), &error, false);
        QVERIFY2(portal, qPrintable(error));
        // The portal's variables go in as `settings`, which win over velmoTool()'s defaults of the
        // same name.
        const Run run = velmoTool({u"parse"_s, portal->httpsBaseUrl().toString() + u"/u/demo"_s, u"--count"_s},
                                  portal->playerEnvironment());
        QVERIFY2(run.status == 0, run.err.constData());
        // A lower bound instead of an exact count, so the demo list may grow. Output that is no
        // number converts to 0 and fails as well.
        QVERIFY2(run.out.trimmed().toInt() > 40, run.out.constData());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    }

    // The messages are fragments to be found in stderr, not whole lines. The last row depends on
    // velmoTool()'s default portal address: nothing answers on that port, so the code given as
    // input ends in a refused connection.
    void errorsGoToStderrWithStatusOne_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("invalid UTF-8") << QStringLiteral(VELMO_TEST_DATA "/invalid_utf8.m3u") << QByteArray("UTF-8");
        QTest::newRow("empty input") << u"   "_s << QByteArray("Input cannot be empty");
        QTest::newRow("refused connection") << u"some-code"_s << QByteArray("refused");
    }

    void errorsGoToStderrWithStatusOne()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, message);
        const Run run = velmoTool({u"parse"_s, input});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), run.err.constData());
    }

    // A guide's channels in byte order with what is on, or every programme kept; plain or gzip.
    void guidePrintsChannelsOrProgrammes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("out");
        // The test asks for 12:00. The news.uk programme from 11:00 to 12:30 covers that moment
        // and is printed as "now"; the one on Kids.de starts at 13:00, so it is counted but "now"
        // is null. Byte order puts the capital K before the small n.
        const QByteArray channels =
            "{\"channel\":\"Kids.de\",\"programmes\":1,\"now\":null}\n"
            "{\"channel\":\"news.uk\",\"programmes\":2,\"now\":{\"title\":\"Midday \\\"Live\\\" & More\","
            "\"start\":\"2026-12-15T11:00:00Z\",\"stop\":\"2026-12-15T12:30:00Z\"}}\n";
        // The literal is split after \x9C because a hex escape takes in every hex digit that
        // follows, and the "be" of the next word would be read as part of it.
        const QByteArray programmes =
            "{\"channel\":\"Kids.de\",\"title\":\"\xC3\x9C" "ber Tiere\",\"start\":\"2026-12-15T13:00:00Z\",\"stop\":\"2026-12-15T14:00:00Z\"}\n"
            "{\"channel\":\"news.uk\",\"title\":\"Midday \\\"Live\\\" & More\",\"start\":\"2026-12-15T11:00:00Z\","
            "\"stop\":\"2026-12-15T12:30:00Z\"}\n"
            "{\"channel\":\"news.uk\",\"title\":\"Weather\",\"start\":\"2026-12-15T12:30:00Z\",\"stop\":\"2026-12-15T13:00:00Z\"}\n";
        // The plain and the compressed file share the same expected bytes, so reading gzip must
        // not change the result.
        for (const QString &file : {u"guide.xml"_s, u"guide.xml.gz"_s}) {
            QTest::addRow("%s", qPrintable(file)) << file << QString() << channels;
            QTest::addRow("%s --dump", qPrintable(file)) << file << u"--dump"_s << programmes;
        }
    }
    void guidePrintsChannelsOrProgrammes()
    {
        QFETCH(QString, file);
        QFETCH(QString, mode);
        QFETCH(QByteArray, out);
        QStringList arguments{u"guide"_s, QStringLiteral(VELMO_TEST_DATA) + u'/' + file, u"--now"_s, u"2026-12-15T12:00:00Z"_s};
        // An empty mode adds no argument; passing it on would hand the tool an empty string as an
        // extra one.
        if (!mode.isEmpty())
            arguments << mode;
        const Run run = velmoTool(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, out);
    }

    // Two kinds of failure keep separate statuses: 1 for a guide that cannot be opened, with its
    // path in the message, and 2 for a --now value that is not a time.
    void guideThatCannotBeRead()
    {
        const Run missing = velmoTool({u"guide"_s, u"/nonexistent/guide.xml"_s});
        QCOMPARE(missing.status, 1);
        QVERIFY(missing.out.isEmpty());
        QVERIFY2(missing.err.contains("/nonexistent/guide.xml"), missing.err.constData());
        QCOMPARE(velmoTool({u"guide"_s, QStringLiteral(VELMO_TEST_DATA "/guide.xml"), u"--now"_s, u"noon"_s}).status, 2);
    }
};

// A core application is enough: it supplies the event loop that velmoTool() waits in, and no test
// here needs a display.
QTEST_GUILESS_MAIN(TestVelmoTool)
#include "tst_velmo_tool.moc"
