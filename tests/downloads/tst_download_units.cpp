// The download manager's pure decisions: where a download is written, how it is split, and what
// the queue shows of its speed and time left.

#include "downloads/download_file_name.h"
#include "downloads/download_part_ranges.h"
#include "downloads/download_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Ranges = QList<DownloadPartRange>;

// Qt Test runs a slot such as partRanges once for each row of the table its _data slot builds.
// QFETCH finds a column by name and checks its type, so the two must change together. The slots
// without a _data partner are single cases that build their own input.
class TestDownloadUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partRanges_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<Ranges>("ranges");
        // Both ends of a range are inclusive: 1000 / 4 = 250 bytes a part, so the first is 0 to
        // 249 and the last ends at total - 1.
        QTest::newRow("1000 bytes") << qint64(1000) << Ranges{{0, 249}, {250, 499}, {500, 749}, {750, 999}};
        // ceil(1001 / 4) = 251: three parts of 251 bytes cover 0 to 752, and the last takes the
        // 248 that remain.
        QTest::newRow("1001 bytes") << qint64(1001) << Ranges{{0, 250}, {251, 501}, {502, 752}, {753, 1000}};
        // ceil(5 / 4) = 2: a fourth part would start past the end.
        QTest::newRow("5 bytes") << qint64(5) << Ranges{{0, 1}, {2, 3}, {4, 4}};
        // A total of zero gives an empty list, not one range ending at -1.
        QTest::newRow("nothing") << qint64(0) << Ranges{};
    }
    void partRanges()
    {
        QFETCH(qint64, total);
        QFETCH(Ranges, ranges);
        QCOMPARE(downloadPartRanges(total, 4), ranges);
    }

    void fileNameFromUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"http://h/films/Night%20Train.mp4?token=1"_s << u"Night Train.mp4"_s;
        // With no last path segment the name is built from the task id, the "42" that
        // fileNameFromUrl passes.
        QTest::newRow("ends in a slash") << u"http://h/films/"_s << u"video_42.mp4"_s;
        QTest::newRow("bare host") << u"http://h"_s << u"video_42.mp4"_s;
        // The path is split before it is decoded, otherwise the name would be just evil.sh. The
        // segment decodes to ../../evil.sh; each slash becomes an underscore and the two leading
        // dots are dropped.
        QTest::newRow("encoded traversal") << u"http://h/x/..%2F..%2Fevil.sh"_s << u"_.._evil.sh"_s;
        QTest::newRow("backslashes") << u"http://h/x/..%5C..%5Cevil.exe"_s << u"_.._evil.exe"_s;
        // Two dots name a folder, not a file, so the id name is used instead.
        QTest::newRow("dot dot") << u"http://h/x/%2E%2E"_s << u"video_42.mp4"_s;
        QTest::newRow("control characters") << u"http://h/a%0Ab%00c.ts"_s << u"a_b_c.ts"_s;
        // Windows reserves CON even when an extension follows it, hence the underscore in front.
        QTest::newRow("windows device") << u"http://h/CON.mp4"_s << u"_CON.mp4"_s;
        QTest::newRow("windows refused characters") << u"http://h/a%3Ab%2Ac%3F.mkv"_s << u"a_b_c_.mkv"_s;
    }
    void fileNameFromUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(DownloadFileName::fromUrl(url, u"42"_s), name);
    }

    void longNamesKeepTheirExtension()
    {
        const QString name = DownloadFileName::safe(QString(300, u'a') + u".mkv"_s, u"x"_s);
        // The input has 304 characters. The cut comes out of the base name, leaving 156 letters
        // and the 4 of ".mkv".
        QCOMPARE(name.size(), 160);
        QVERIFY(name.endsWith(u".mkv"_s));
        // A device name is made safe before the length is bounded.
        const QString device = DownloadFileName::safe(u"CON."_s + QString(300, u'b'), u"x"_s);
        // Were the underscore added after the cut, the name would be 161 long.
        QCOMPARE(device.size(), 160);
        QVERIFY(device.startsWith(u"_CON."_s));
    }

    // A name is taken by a file, by the part and temp files of an unfinished download, and by a
    // reservation of the queue.
    void uniquePathsAvoidEveryTakenName()
    {
        QTemporaryDir dir;
        // The unnamed QFile closes at the end of the statement and leaves an empty file behind,
        // which is enough to take the name.
        QFile(dir.filePath(u"film.mp4"_s)).open(QIODevice::WriteOnly);
        QFile(dir.filePath(u"film (2).mp4.part3"_s)).open(QIODevice::WriteOnly);
        const QString reserved = dir.filePath(u"film (3).mp4"_s);
        // film.mp4 exists, "film (2).mp4" has only a part file and "film (3).mp4" is only
        // reserved, so the numbering, which starts at 2, first finds a free name at 4.
        const QString path = DownloadFileName::uniquePath(dir.path(), u"film.mp4"_s,
                                                          [&](const QString &candidate) { return candidate == reserved; });
        QCOMPARE(path, dir.filePath(u"film (4).mp4"_s));
        // A free name comes back without a number, here with no extension and no reservation check
        // given.
        QCOMPARE(DownloadFileName::uniquePath(dir.path(), u"other"_s, {}), dir.filePath(u"other"_s));
    }

    void speedAndTimeLeft_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<QString>("speedText");
        QTest::addColumn<QString>("timeText");
        QTest::newRow("nothing yet") << 0.0 << qint64(1000) << u"0 B/s"_s << u"Calculating..."_s;
        // 45000 bytes at 500 B/s take 90 s. From a minute up the seconds are dropped, not rounded,
        // so this reads 1m.
        QTest::newRow("bytes") << 500.0 << qint64(500 * 90) << u"500 B/s"_s << u"1m"_s;
        // 1536 / 1024 = 1.5. The time is just under 59.9 s and is cut to 59s, so it never reads as
        // 60s.
        QTest::newRow("kilobytes") << 1536.0 << qint64(1536 * 59.9) << u"1.5 KB/s"_s << u"59s"_s;
        // 3145728 is 3 * 1024 * 1024, and megabytes get two decimals. 3700 s is one hour and 100
        // s, shown as 1h 1m.
        QTest::newRow("megabytes") << 3145728.0 << qint64(3145728.0 * 3700) << u"3.00 MB/s"_s << u"1h 1m"_s;
    }
    void speedAndTimeLeft()
    {
        QFETCH(double, speed);
        QFETCH(qint64, left);
        DownloadTask task;
        task.speed = speed;
        // The time left is worked out from total minus downloaded, so the 100 bytes already
        // fetched are added here to leave exactly the row's "left".
        task.totalBytes = left + 100;
        task.downloadedBytes = 100;
        QTEST(task.formattedSpeed(), "speedText");
        QTEST(task.estimatedTimeRemaining(), "timeText");
        // A total of zero means the size is not known, so no time can be given even when the speed
        // is.
        task.totalBytes = 0;
        QCOMPARE(task.estimatedTimeRemaining(), u"Calculating..."_s);
    }

    void storedTasksRoundTrip()
    {
        DownloadTask task;
        task.id = u"1765800000000"_s;
        task.item = {u"Night Train"_s, u"http://h/logo.png"_s, u"http://h/night.mp4"_s};
        task.status = DownloadStatus::failed;
        task.error = u"Retrying... (1/3)"_s;
        task.finalPath = u"/docs/night.mp4"_s;
        task.retryCount = 1;
        task.totalBytes = 1000;
        const std::optional<DownloadTask> back = DownloadTask::fromJson(task.toJson());
        QVERIFY(back);
        QCOMPARE(back->item.url, task.item.url);
        QCOMPARE(back->status, DownloadStatus::failed);
        QCOMPARE(back->error, task.error);
        // No temp path was set on the task; the one read back is the final path with ".temp"
        // appended.
        QCOMPARE(back->tempFilePath, u"/docs/night.mp4.temp"_s);
        QCOMPARE(back->retryCount, 1);

        QJsonObject unknownStatus = task.toJson();
        // The rest of the object is valid, so the refusal comes from the status word alone: an
        // unknown status drops the task rather than giving it a default one.
        unknownStatus.insert(u"status"_s, u"paused"_s);
        QVERIFY(!DownloadTask::fromJson(unknownStatus));
    }
};

QTEST_GUILESS_MAIN(TestDownloadUnits)
#include "tst_download_units.moc"
