// The queue screen's list follows the manager's queue without redrawing what did not change: a
// task's progress redraws its row only, added tasks are inserted, cleared tasks removed, and only
// a list that changed in any other way is drawn anew.

#include "downloads/download_queue_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "b" is a queued task b; "b+" is b half downloaded.
QList<DownloadTask> tasksOf(const QStringList &tokens)
{
    QList<DownloadTask> tasks;
    for (const QString &token : tokens) {
        DownloadTask task;
        // The plus sign is only a mark, so b and b+ give the same id, name and URL. The model
        // under test can then recognise b+ as the task b with new progress.
        task.id = token.chopped(token.endsWith(u'+') ? 1 : 0);
        task.item = {u"Film "_s + task.id, {}, u"http://127.0.0.1/"_s + task.id};
        if (token.endsWith(u'+')) {
            task.status = DownloadStatus::downloading;
            task.progress = 0.5;
        }
        tasks.append(task);
    }
    return tasks;
}

// Both row signals carry the parent index first and then the first and last row as numbers, so
// arguments 1 and 2 are read: two rows inserted after the first give 1-2.
QStringList rangesOf(const QSignalSpy &spy)
{
    QStringList ranges;
    for (const QList<QVariant> &signal : spy)
        ranges << u"%1-%2"_s.arg(signal.at(1).toInt()).arg(signal.at(2).toInt());
    return ranges;
}

} // namespace

class TestDownloadQueueModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheShapeOfTheQueue_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("changed");  // rows redrawn in place
        QTest::addColumn<QStringList>("inserted"); // first-last
        QTest::addColumn<QStringList>("removed");  // first-last, in the order removed
        QTest::addColumn<bool>("reset");

        const QStringList none;
        QTest::newRow("progress of one task") << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                              << QStringList{u"a"_s, u"b+"_s, u"c"_s} << QStringList{u"1-1"_s}
                                              << none << none << false;
        // Equal lists must raise no signal at all, even though the second is a new list with new
        // task objects.
        QTest::newRow("nothing new") << QStringList{u"a"_s, u"b+"_s} << QStringList{u"a"_s, u"b+"_s} << none << none
                                     << none << false;
        QTest::newRow("added") << QStringList{u"a"_s} << QStringList{u"a+"_s, u"b"_s, u"c"_s}
                               << QStringList{u"0-0"_s} << QStringList{u"1-2"_s} << none << false;
        // b, c and e go. The run at row 4 is removed before rows 1 to 2, so the numbers of the
        // earlier rows still hold; from the front, e would have to be reported as row 2.
        QTest::newRow("cleared in runs") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
                                         << QStringList{u"a"_s, u"d"_s} << none << none
                                         << QStringList{u"4-4"_s, u"1-2"_s} << false;
        // The insertion is counted after the removal: without b the list is a, c, so d arrives at
        // row 2, not 3.
        QTest::newRow("cleared and added") << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"c"_s, u"d"_s}
                                           << none << QStringList{u"2-2"_s} << QStringList{u"1-1"_s} << false;
        QTest::newRow("all cleared") << QStringList{u"a"_s, u"b"_s} << none << none << none << QStringList{u"0-1"_s}
                                     << false;
        // Both tasks stay but swap places. That is neither a clearing nor an addition, so the list
        // is drawn anew with one reset and no other signal.
        QTest::newRow("reordered") << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s} << none << none
                                   << none << true;
    }
    void followsTheShapeOfTheQueue()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, removed);
        QFETCH(bool, reset);

        DownloadQueueModel model;
        // Attached to the empty model, so it checks the model's consistency through the first fill
        // and the change alike and reports a breach as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The starting list is set before the spies exist, so its own insertions are not counted.
        model.setTasks(tasksOf(before));
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy modelReset(&model, &QAbstractItemModel::modelReset);

        const QList<DownloadTask> tasks = tasksOf(after);
        model.setTasks(tasks);

        QStringList redrawn;
        // dataChanged carries indexes, top left and bottom right, where the row signals carry
        // numbers, so rangesOf does not fit here.
        for (const QList<QVariant> &signal : dataChanged)
            redrawn << u"%1-%2"_s.arg(signal.at(0).toModelIndex().row()).arg(signal.at(1).toModelIndex().row());
        QCOMPARE(redrawn, changed);
        QCOMPARE(rangesOf(rowsInserted), inserted);
        QCOMPARE(rangesOf(rowsRemoved), removed);
        QCOMPARE(modelReset.size(), reset ? 1 : 0);

        // Right signals can still leave wrong rows behind, so the list is read back as a view
        // would read it.
        QCOMPARE(model.rowCount(), tasks.size());
        for (int row = 0; row < tasks.size(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(index.data(DownloadQueueModel::IdRole).toString(), tasks.at(row).id);
            QCOMPARE(index.data(DownloadQueueModel::ProgressRole).toDouble(), tasks.at(row).progress);
        }
    }

    // What a card shows of each status.
    void rowTextsFollowTheStatus_data()
    {
        QTest::addColumn<DownloadStatus>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("canCancel");
        QTest::addColumn<bool>("canRetry");
        QTest::newRow("queued") << DownloadStatus::queued << u"Waiting in queue..."_s << true << false;
        QTest::newRow("downloading") << DownloadStatus::downloading << u"Downloading..."_s << true << false;
        // A finished download offers neither action, while cancelled ones can be retried like
        // failed ones.
        QTest::newRow("completed") << DownloadStatus::completed << u"Download complete"_s << false << false;
        QTest::newRow("failed") << DownloadStatus::failed << u"Download failed"_s << false << true;
        QTest::newRow("cancelled") << DownloadStatus::cancelled << u"Cancelled"_s << false << true;
    }
    void rowTextsFollowTheStatus()
    {
        QFETCH(DownloadStatus, status);
        QFETCH(QString, line);
        QFETCH(bool, canCancel);
        QFETCH(bool, canRetry);
        DownloadTask task = tasksOf({u"a"_s}).constFirst();
        task.status = status;
        // The same figures are set for each status, so the texts below follow from them alone:
        // 0.426 is rounded to 43%, and 90 KB left at 1.5 KB a second take 60 seconds, shown as 1m.
        task.progress = 0.426;
        task.speed = 1536;
        task.totalBytes = 100 * 1024;
        task.downloadedBytes = 10 * 1024;
        // Set whatever the status is: the line with the prefix Error is expected for all five.
        task.error = u"Retrying... (1/3)"_s;
        DownloadQueueModel model;
        model.setTasks({task});
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(DownloadQueueModel::StatusLineRole).toString(), line);
        QCOMPARE(row.data(DownloadQueueModel::CanCancelRole).toBool(), canCancel);
        QCOMPARE(row.data(DownloadQueueModel::CanRetryRole).toBool(), canRetry);
        QCOMPARE(row.data(DownloadQueueModel::PercentTextRole).toString(), u"43%"_s);
        QCOMPARE(row.data(DownloadQueueModel::TransferLineRole).toString(), u"1.5 KB/s • 1m"_s);
        QCOMPARE(row.data(DownloadQueueModel::ErrorTextRole).toString(), u"Error: Retrying... (1/3)"_s);
    }
};

QTEST_GUILESS_MAIN(TestDownloadQueueModel)
#include "tst_download_queue_model.moc"
