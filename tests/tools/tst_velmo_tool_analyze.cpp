// velmo-tool analyze as scripts read it: one JSON object, the operations in a fixed order, null
// where an operation gives nothing.

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Each row runs the tool once on one text and compares the whole output line, so a key that is
// added, renamed or moved fails the test just as a wrong value does.
class TestVelmoToolAnalyze : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsEveryOperationInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // The title is the part between the channel and the date. The special-event channel and
        // title are filled in although isSpecialEventItem is false.
        QTest::newRow("catch-up name")
            << u"CNN - News - 05-01-2024"_s
            << QByteArray("{\"detectQuality\":\"SD\",\"extractSeason\":null,\"extractEpisodeNumber\":null,"
                          "\"extractSeasonEpisode\":null,\"extractFileSize\":null,\"extractNameFromUrl\":null,"
                          "\"getFileExtension\":null,\"isProblematicFormat\":false,\"isCatchupItem\":true,"
                          "\"extractCatchupDate\":\"05-01-2024\",\"formatCatchupDate\":\"CNN - News - 05-01-2024\","
                          "\"extractCatchupTitle\":\"News\",\"isSpecialEventItem\":false,"
                          "\"extractSpecialEventChannel\":\"CNN\",\"extractSpecialEventTitle\":\"News\"}\n");
        // The name comes from the query with %20 decoded and its capitals kept, while the
        // extension is printed in lower case. As the text is no catch-up item, its date and title
        // fields return it unchanged instead of null.
        QTest::newRow("movie URL")
            << u"http://h/movie/1.avi?name=Film%20One.2.5GB.AVI&t=1"_s
            << QByteArray("{\"detectQuality\":\"SD\",\"extractSeason\":null,\"extractEpisodeNumber\":null,"
                          "\"extractSeasonEpisode\":null,\"extractFileSize\":\"2.5GB\","
                          "\"extractNameFromUrl\":\"Film One.2.5GB.AVI\",\"getFileExtension\":\"avi\","
                          "\"isProblematicFormat\":true,\"isCatchupItem\":false,\"extractCatchupDate\":null,"
                          "\"formatCatchupDate\":\"http://h/movie/1.avi?name=Film%20One.2.5GB.AVI&t=1\","
                          "\"extractCatchupTitle\":\"http://h/movie/1.avi?name=Film%20One.2.5GB.AVI&t=1\","
                          "\"isSpecialEventItem\":false,\"extractSpecialEventChannel\":null,"
                          "\"extractSpecialEventTitle\":\"http://h/movie/1.avi?name=Film%20One.2.5GB.AVI&t=1\"}\n");
    }

    void printsEveryOperationInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QProcess process;
        process.start(QStringLiteral(VELMO_TOOL_PATH), {u"analyze"_s, text});
        // A blocking wait will do, since nothing in this process has to answer the tool.
        QVERIFY(process.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), expected);
    }
};

QTEST_GUILESS_MAIN(TestVelmoToolAnalyze)
#include "tst_velmo_tool_analyze.moc"
