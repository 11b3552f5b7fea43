// The download queue page's logic without its view, over a real download manager fetching from
// the demo portal (a child process with its generated media): rows follow tasks as they are added,
// run and finish, the summary counts follow the manager, and cancel, retry and clear act on the
// tasks they name.

#include "download_services.h"
#include "preference_store.h"
#include "velmo_download_queue_screen.h"
#include "wake_lock.h"
#include "tests/support/demo_portal_process.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates the folder as well as naming it, so it is there when the download services are built
// with its path.
QString documentsIn(const QTemporaryDir &dataDir)
{
    const QString path = dataDir.filePath(u"Documents"_s);
    QDir().mkpath(path);
    return path;
}

// A download manager as the application makes it, over a data folder of its own, and the queue
// page on it.
struct QueuePage
{
    // The order of these members matters. Each is built from those above it, and destruction runs
    // in reverse: the screen goes before the services it points to, and the folder goes last.
    QTemporaryDir dataDir;
    PreferenceStore preferences{dataDir.filePath(u"preferences.json"_s)};
    WakeLock wakeLock;
    DownloadServices downloads{{documentsIn(dataDir), {}}, preferences, wakeLock, nullptr};
    VelmoDownloadQueueScreen screen;

    // The screen gets a plain pointer to the services, which is fine to take here because the
    // members are already built when the constructor's body runs.
    QueuePage() { screen.setServices(&downloads); }

    [[nodiscard]] DownloadQueueModel &rows() { return *screen.tasks(); }
    [[nodiscard]] QVariant at(int row, DownloadQueueModel::Role role) { return rows().index(row).data(role); }
    [[nodiscard]] QString text(int row, DownloadQueueModel::Role role) { return at(row, role).toString(); }
    [[nodiscard]] QString id(int row) { return text(row, DownloadQueueModel::IdRole); }
    // Finds the column by its label. A label that is not there gives -1, so it cannot pass for a
    // count of zero.
    [[nodiscard]] int summaryCount(const QString &label) const
    {
        for (const QVariant &column : screen.summary()) {
            if (column.toMap().value(u"label"_s) == label)
                return column.toMap().value(u"count"_s).toInt();
        }
        return -1;
    }
};

} // namespace

// One portal process serves all the tests, but each test makes its own QueuePage, with its own
// data folder and queue, so no task carries over. Transfers move on only while the event loop
// runs, which is what the QTRY macros do; plain checks after a call see its immediate effect.
class TestVelmoDownloadQueueScreen : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;

    // A generated film, at full speed or at the portal's slow rate (about half a minute for the
    // smallest: it is still running whenever a test looks).
    [[nodiscard]] DownloadItem film(const QString &name, const QString &mediaPath, bool slow = false) const
    {
        // The slow prefix changes only the address, not the media asked for. The logo is left
        // empty.
        return {name, {}, _portal.httpBase() + (slow ? u"/test/slow/media/"_s : u"/media/"_s) + mediaPath};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // Has to succeed before any test runs, since film() builds its addresses from the portal's
        // base address.
        QVERIFY2(_portal.start(u"velmo-tst-downloads-portal"_s, &error), qPrintable(error));
    }

    void rowsFollowTasksAsTheyRunAndFinish()
    {
        QueuePage page;
        // Watches the model for as long as the page lives and turns any inconsistent signal or
        // index into a test failure.
        QAbstractItemModelTester tester(&page.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(page.screen.isEmpty());
        // The spies are set up before the first task is added, so the totals at the end cover the
        // whole run.
        QSignalSpy inserted(&page.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&page.rows(), &QAbstractItemModel::modelReset);
        QSignalSpy counts(&page.screen, &VelmoDownloadQueueScreen::countsChanged);

        VelmoDownloadManager &manager = page.downloads.manager();
        // The slow film is added first and the quick one finishes first, so the two must run side
        // by side, and the rows must keep the order of adding rather than of finishing.
        manager.addToQueue(film(u"Slow Film"_s, u"movies/demo-film-two.mkv"_s, true));
        manager.addToQueue(film(u"Quick Film"_s, u"movies/demo-film-three.mp4"_s));
        QCOMPARE(page.rows().rowCount(), 2);
        QVERIFY(!page.screen.isEmpty());
        QVERIFY(counts.size() > 0);
        QCOMPARE(page.text(0, DownloadQueueModel::NameRole), u"Slow Film"_s);
        QCOMPARE(page.text(1, DownloadQueueModel::NameRole), u"Quick Film"_s);

        // Given 20 s because a real transfer may take longer than the 5 s QTRY macros wait by
        // default.
        QTRY_COMPARE_WITH_TIMEOUT(page.text(1, DownloadQueueModel::StatusLineRole), u"Download complete"_s, 20000);
        QCOMPARE(page.text(1, DownloadQueueModel::PercentTextRole), u"100%"_s);
        QVERIFY(!page.at(1, DownloadQueueModel::CanCancelRole).toBool());
        QCOMPARE(page.screen.completedCount(), 1);
        QCOMPARE(page.summaryCount(u"Completed"_s), 1);

        // The slow film may not have received anything yet when the quick one is done.
        QTRY_VERIFY_WITH_TIMEOUT(page.at(0, DownloadQueueModel::ProgressRole).toDouble() > 0, 20000);
        QCOMPARE(page.text(0, DownloadQueueModel::StatusLineRole), u"Downloading..."_s);
        // Nothing runs the event loop between this read and the percent text below, so both show
        // the same state. A progress of 0.256, for example, must read 26%.
        const double progress = page.at(0, DownloadQueueModel::ProgressRole).toDouble();
        QVERIFY(progress < 1);
        QCOMPARE(page.text(0, DownloadQueueModel::PercentTextRole), u"%1%"_s.arg(qRound(progress * 100)));
        // Speed and time vary from run to run, so only the form is checked: "1.5 KB/s • 42s"
        // matches, and so does a time still being calculated.
        static const QRegularExpression transfer(
            uR"(^\d+(\.\d+)? (B|KB|MB)/s • (Calculating\.\.\.|\d+s|\d+m|\d+h \d+m)$)"_s);
        QVERIFY2(transfer.match(page.text(0, DownloadQueueModel::TransferLineRole)).hasMatch(),
                 qPrintable(page.text(0, DownloadQueueModel::TransferLineRole)));
        QVERIFY(page.at(0, DownloadQueueModel::CanCancelRole).toBool());
        // The finished film no longer counts as running, although its row stays.
        QCOMPARE(page.screen.activeDownloads(), 1);
        QCOMPARE(page.summaryCount(u"Downloading"_s), 1);
        QCOMPARE(page.summaryCount(u"Queued"_s), 0);

        // Every change so far was drawn in place.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(reset.size(), 0);
    }

    // The running count includes a task that waits for its automatic retry.
    void aFailedTaskShowsItsErrorAndRetries()
    {
        QueuePage page;
        // The portal answers this address with an error, so the task fails and the first of its
        // three automatic retries is pending.
        page.downloads.manager().addToQueue({u"Broken"_s, {}, _portal.httpBase() + u"/test/status/500"_s});
        // Catches the task between its failure and the automatic retry. The checks below do not
        // wait, so they read that same state.
        QTRY_COMPARE(page.text(0, DownloadQueueModel::StatusLineRole), u"Download failed"_s);
        QCOMPARE(page.text(0, DownloadQueueModel::ErrorTextRole), u"Error: Retrying... (1/3)"_s);
        QVERIFY(page.at(0, DownloadQueueModel::CanRetryRole).toBool());
        QCOMPARE(page.summaryCount(u"Failed"_s), 1);
        // One task is in both the failed and the running count, so the summary columns need not
        // add up to the number of rows.
        QCOMPARE(page.summaryCount(u"Downloading"_s), 1);

        // A retry by hand does not wait for the automatic one: the task is queued and its error
        // cleared by the time the call returns.
        page.screen.retry(page.id(0));
        QCOMPARE(page.text(0, DownloadQueueModel::StatusRole), u"queued"_s);
        QCOMPARE(page.text(0, DownloadQueueModel::ErrorTextRole), QString());
        QCOMPARE(page.screen.failedCount(), 0);
    }

    void cancelRetryAndClearActOnTheirTasks()
    {
        QueuePage page;
        VelmoDownloadManager &manager = page.downloads.manager();
        // One film that finishes and two slow ones that are still running give a completed, a
        // cancelled and a running row to act on.
        manager.addToQueue(film(u"Quick Film"_s, u"movies/demo-film-three.mp4"_s));
        manager.addToQueue(film(u"Stopped Film"_s, u"movies/demo-film-two.mkv"_s, true));
        manager.addToQueue(film(u"Running Film"_s, u"movies/demo-classic.avi"_s, true));
        QTRY_COMPARE_WITH_TIMEOUT(page.screen.completedCount(), 1, 20000);

        // Cancelling acts at once and keeps the row, which can then be retried; the film in row 2
        // goes on downloading.
        page.screen.cancel(page.id(1));
        QCOMPARE(page.text(1, DownloadQueueModel::StatusLineRole), u"Cancelled"_s);
        QVERIFY(page.at(1, DownloadQueueModel::CanRetryRole).toBool());
        QVERIFY(!page.at(1, DownloadQueueModel::CanCancelRole).toBool());
        QCOMPARE(page.text(2, DownloadQueueModel::StatusLineRole), u"Downloading..."_s);

        // The event loop does not run between the first cancel, this retry and the second cancel,
        // so the task changes state while its first transfer may still be winding up. The running
        // count has to come out right all the same.
        page.screen.retry(page.id(1));
        QVERIFY(page.at(1, DownloadQueueModel::CanCancelRole).toBool());
        page.screen.cancel(page.id(1));
        // The cancelled transfer has come back: only the running film counts.
        QTRY_COMPARE(page.screen.activeDownloads(), 1);

        // Set up only now, so these spies see nothing but what clearing does.
        QSignalSpy removed(&page.rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&page.rows(), &QAbstractItemModel::modelReset);
        // Clears the cancelled film along with the completed one: three rows become one, and the
        // running film moves up to row 0.
        page.screen.clearCompleted();
        QCOMPARE(page.rows().rowCount(), 1);
        QCOMPARE(page.text(0, DownloadQueueModel::NameRole), u"Running Film"_s);
        QCOMPARE(page.screen.completedCount(), 0);
        // Two neighbouring rows may go in one signal or in two, so the exact number is left open.
        QVERIFY(removed.size() > 0);
        QCOMPARE(reset.size(), 0);

        page.screen.cancel(page.id(0));
        // The count falls only when the transfer has really ended, which takes the event loop, so
        // this is retried before the last row is cleared.
        QTRY_COMPARE(page.screen.activeDownloads(), 0);
        page.screen.clearCompleted();
        QVERIFY(page.screen.isEmpty());
        QCOMPARE(page.rows().rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestVelmoDownloadQueueScreen)
#include "tst_velmo_download_queue_screen.moc"
