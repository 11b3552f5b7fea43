// The download manager over real HTTP: the demo portal serves files and misbehaves on request
// ("/test/dl/{switches}/media/..."). Every download is checked byte for byte.

#include "download_fixture.h"
#include "tests/support/demo_portal_fixture.h"

#include "platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DownloadFixture;

// A stand-in for the desktop's notification service, on a connection of its own.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList shown; // "summary|body"

public Q_SLOTS:
    // D-Bus hands the call to this slot by its name and argument types, so the eight parameters
    // have to keep the types and order that the interface sets, used or not. The id returned is
    // the length of the list after the append: 1 for the first notification, then 2, and so never
    // 0.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        shown.append(summary + u'|' + body);
        return uint(shown.size());
    }
};

namespace {

constexpr int settleTimeoutMs = 60'000;

VelmoDownloadManager::Options quickRetries(int maxRetries = 3)
{
    VelmoDownloadManager::Options options;
    options.maxRetries = maxRetries;
    options.retryDelay = std::chrono::milliseconds(200);
    return options;
}

bool isSettled(const DownloadTask &task)
{
    return task.status != DownloadStatus::queued && task.status != DownloadStatus::downloading;
}

// Both halves are needed: a cancelled task has its final status at once, while its transfers may
// still be winding down and counted as active. An empty queue counts as settled, which the cleared
// row of theWaitBeforeARetry relies on.
bool allSettled(const VelmoDownloadManager &manager)
{
    return manager.activeDownloads() == 0 && std::all_of(manager.queue().cbegin(), manager.queue().cend(), isSettled);
}

} // namespace

// The tests share one portal and keep apart by their own media paths and by a fresh data folder
// for each run of a test, so that neither files nor the stored queue pass from one to the next.
class TestDownloadManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    QNetworkAccessManager _network;

    // Puts a file of `size` pattern bytes into the portal's media folder.
    QByteArray serve(const QString &path, qint64 size, int seed = 0)
    {
        const QString file = QDir(_portal->mediaDir()).filePath(path);
        QDir().mkpath(QFileInfo(file).path());
        // A file left by an earlier row is emptied on opening. The local QFile is closed on
        // return, which writes out its buffer before a download can ask for the file.
        QFile out(file);
        const QByteArray content = pattern(size, seed);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write the media file");
        return content;
    }

    // With the switches nohead,cutonce300000 and the path dl/cut.bin the result is the portal's
    // base URL followed by /test/dl/nohead,cutonce300000/media/dl/cut.bin. Switches are joined by
    // commas, and a lone dash fills the place when a test wants none.
    QString url(const QString &switches, const QString &path) const
    {
        return _portal->httpBaseUrl().toString() + u"/test/dl/"_s + switches + u"/media/"_s + path;
    }

    // Waits in a nested event loop, so signals and timers of this thread go on running meanwhile.
    // A call that yields no JSON object, for example after the ten seconds have run out, gives an
    // empty object, and its counts then read as 0.
    QJsonObject portalCall(const QString &what)
    {
        std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(QUrl(_portal->httpBaseUrl().toString() + u"/test/dl/"_s + what))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10'000);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }
    QJsonObject requestCounts() { return portalCall(u"count"_s); }

    // qFatal is used because QVERIFY and QCOMPARE return without a value and fit only void
    // functions. The result refers into the manager's own queue, so callers ask again rather than
    // keep it over a step that adds, retries or clears tasks.
    static const DownloadTask &onlyTask(const VelmoDownloadManager &manager)
    {
        if (manager.queue().size() != 1)
            qFatal("expected one task");
        return manager.queue().constFirst();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error, false);
        QVERIFY2(_portal, qPrintable(error));
    }

    // QTest calls this before each test function and each data row, so the exact request counts
    // compared below do not include requests of an earlier row.
    void init() { portalCall(u"reset"_s); }

    // However the server answers a good request, the file arrives whole, under its own name,
    // with no part or temp file left, and is recorded in the offline library.
    void downloadsWhateverTheServerDoes_data()
    {
        QTest::addColumn<QString>("switches");
        // The two bounds are inclusive. Equal numbers ask for an exact count, and 0 to 0 says that
        // the file has to come without a single ranged request.
        QTest::addColumn<int>("fewestRanged");
        QTest::addColumn<int>("mostRanged");
        QTest::newRow("ranges") << u"-"_s << 4 << 4;
        QTest::newRow("HEAD refused") << u"nohead"_s << 0 << 0;
        // The first whole answer stops the other parts, sent or not.
        QTest::newRow("ranges ignored") << u"norange"_s << 1 << 4;
        QTest::newRow("no length") << u"nolength"_s << 0 << 0;
        QTest::newRow("compressed") << u"gzip"_s << 0 << 0;
    }
    void downloadsWhateverTheServerDoes()
    {
        QFETCH(QString, switches);
        QFETCH(int, fewestRanged);
        QFETCH(int, mostRanged);
        // One byte more than a multiple of four, so the four ranges cannot all be the same size: 4
        // times 250,000 leaves one byte over, which is lost if the split rounds down.
        const QByteArray content = serve(u"dl/whole.bin"_s, 1'000'001);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        downloads.manager.addToQueue({u"Whole"_s, u"http://logo"_s, url(switches, u"dl/whole.bin"_s)});

        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        const DownloadTask &task = onlyTask(downloads.manager);
        QCOMPARE(task.status, DownloadStatus::completed);
        QCOMPARE(task.progress, 1.0);
        QCOMPARE(task.retryCount, 0);
        QCOMPARE(downloads.documents(), QStringList{u"whole.bin"_s});
        QVERIFY(contentOf(task.finalPath) == content);
        const int ranged = requestCounts().value(u"ranged"_s).toInt();
        QVERIFY2(ranged >= fewestRanged && ranged <= mostRanged, qPrintable(QString::number(ranged)));

        const QList<OfflineContentItem> records = downloads.offline.loadItems();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().filePath, task.finalPath);
        QCOMPARE(records.first().name, u"Whole"_s);
        QCOMPARE(records.first().sourceUrl, task.item.url);
    }

    // A server that keeps failing: three automatic retries, told as 1/3, 2/3 and 3/3, then the
    // task stays failed with the server's answer; a manual retry gets no more automatic ones.
    void failuresAreRetriedThreeTimes_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("finalError");
        QTest::newRow("error status") << u"fail"_s << u"HTTP 500 Internal Server Error"_s;
        QTest::newRow("a part fails") << u"failpart"_s << u"HTTP 500 Internal Server Error"_s;
        QTest::newRow("silent server") << u"hang"_s << u"No data received from 127.0.0.1 in time"_s;
        QTest::newRow("stalls after a few bytes") << u"nohead,stallafter1000"_s << u"No data received from 127.0.0.1 in time"_s;
    }
    void failuresAreRetriedThreeTimes()
    {
        QFETCH(QString, switches);
        QFETCH(QString, finalError);
        serve(u"dl/failing.bin"_s, 100'000);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries(), {std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
        QStringList notices;
        // Added before the task, so that no early text is missed. Listeners may be called many
        // times while an error stands, so a text equal to the last one noted is skipped and each
        // retry shows up once. onlyTask aborts the run if a call comes while the queue does not
        // hold one task.
        downloads.manager.addListener([&] {
            const DownloadTask &task = onlyTask(downloads.manager);
            if (task.error && (notices.isEmpty() || notices.last() != *task.error))
                notices.append(*task.error);
        });
        downloads.manager.addToQueue({u"Failing"_s, {}, url(switches, u"dl/failing.bin"_s)});

        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::failed);
        QCOMPARE(notices.filter(u"Retrying"_s),
                 (QStringList{u"Retrying... (1/3)"_s, u"Retrying... (2/3)"_s, u"Retrying... (3/3)"_s}));
        QCOMPARE(onlyTask(downloads.manager).error.value_or(QString()), finalError);
        // No part of a failed attempt is left, and no file passes for a finished one; only a temp
        // file stays for a later continuation.
        QCOMPARE(downloads.documents().filter(QRegularExpression(u"\\.part\\d$|\\.bin$"_s)), QStringList());

        notices.clear();
        // The wait below rests on retryDownload taking the task out of failed before it returns;
        // on a task still marked failed it would end at once with the old result.
        downloads.manager.retryDownload(onlyTask(downloads.manager).id);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::failed);
        QCOMPARE(notices.filter(u"Retrying"_s), QStringList());
        // The manual retry does not give the count back, and at 3 of 3 there is nothing left for
        // an automatic one.
        QCOMPARE(onlyTask(downloads.manager).retryCount, 3);
    }

    // A connection cut after some bytes is continued from them: the rest comes with one ranged
    // request, without an automatic retry.
    void aCutDownloadContinuesFromItsBytes()
    {
        const QByteArray content = serve(u"dl/cut.bin"_s, 1'000'000);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        // Without an answer to HEAD the file is asked for whole, as the HEAD refused row shows
        // with its 0 ranged requests. The one ranged request counted below is therefore the
        // continuation for the remaining 700,000 of 1,000,000 bytes.
        downloads.manager.addToQueue({u"Cut"_s, {}, url(u"nohead,cutonce300000"_s, u"dl/cut.bin"_s)});

        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        const DownloadTask &task = onlyTask(downloads.manager);
        QCOMPARE(task.status, DownloadStatus::completed);
        QCOMPARE(task.retryCount, 0);
        QVERIFY(contentOf(task.finalPath) == content);
        QCOMPARE(requestCounts().value(u"ranged"_s).toInt(), 1);
        QCOMPARE(downloads.documents(), QStringList{u"cut.bin"_s});
    }

    // Two files of one name are two files: neither overwrites the other.
    void sameNamesGetTheirOwnFiles()
    {
        const QByteArray first = serve(u"dl/a/same.bin"_s, 50'000, 1);
        const QByteArray second = serve(u"dl/b/same.bin"_s, 60'000, 2);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        // Both fit under the limit of three and run side by side, so the second has to avoid a
        // name whose file may not be finished yet.
        downloads.manager.addMultipleToQueue({{u"First"_s, {}, url(u"-"_s, u"dl/a/same.bin"_s)},
                                              {u"Second"_s, {}, url(u"-"_s, u"dl/b/same.bin"_s)}});

        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(downloads.documents(), (QStringList{u"same (2).bin"_s, u"same.bin"_s}));
        const QList<DownloadTask> &tasks = downloads.manager.queue();
        QVERIFY(contentOf(tasks.at(0).finalPath) == first);
        QVERIFY(contentOf(tasks.at(1).finalPath) == second);
        QCOMPARE(downloads.offline.loadItems().size(), 2);
    }

    // One URL is one task, whatever its status, until the finished ones are cleared.
    void aUrlIsQueuedOnce()
    {
        serve(u"dl/once.bin"_s, 10'000);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        const DownloadItem item{u"Once"_s, {}, url(u"-"_s, u"dl/once.bin"_s)};
        downloads.manager.addToQueue(item);
        downloads.manager.addToQueue(item);
        QCOMPARE(downloads.manager.queue().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        downloads.manager.addToQueue(item);
        QCOMPARE(downloads.manager.queue().size(), 1);
        downloads.manager.clearCompleted();
        QCOMPARE(downloads.manager.queue().size(), 0);
        downloads.manager.addToQueue(item);
        QCOMPARE(downloads.manager.queue().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        // clearCompleted took the task off the list but left its file on disk, so the second
        // download had to choose a free name.
        QCOMPARE(downloads.documents(), (QStringList{u"once (2).bin"_s, u"once.bin"_s}));
    }

    // At most three run at once; the wake lock is held exactly while the queue runs.
    void threeRunAtOnce()
    {
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        QList<DownloadItem> items;
        for (int i = 0; i < 4; ++i) {
            serve(u"dl/four/%1.bin"_s.arg(i), 100'000, i);
            items.append({u"Film %1"_s.arg(i), {}, url(u"rate200000"_s, u"dl/four/%1.bin"_s.arg(i))});
        }
        downloads.manager.addMultipleToQueue(items);
        // The test has not gone back to the event loop since the tasks were added, so these four
        // checks see the state right after the start: three of the four tasks active and one
        // waiting.
        QCOMPARE(downloads.manager.activeDownloads(), 3);
        QCOMPARE(downloads.manager.queuedCount(), 1);
        QVERIFY(downloads.manager.isProcessing());
        QVERIFY(downloads.wakeLock.isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(downloads.manager.completedCount(), 4);
        QVERIFY(!downloads.manager.isProcessing());
        QVERIFY(!downloads.wakeLock.isEnabled());
    }

    // When the queue has run, the desktop hears how many files are ready.
    void theFinishedQueueIsAnnounced()
    {
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"notifications"_s);
        FakeNotifications service;
        // The object comes before the name: once the name is on the bus, a call may arrive and has
        // to find the object. The interface name in Q_CLASSINFO and the slot export together make
        // Notify callable.
        QVERIFY(desktop.registerObject(u"/org/freedesktop/Notifications"_s, &service, QDBusConnection::ExportAllSlots));
        // This needs a session bus on which no other notification service holds the name;
        // otherwise registration returns false and the test fails.
        QVERIFY(desktop.registerService(u"org.freedesktop.Notifications"_s));
        DesktopNotifications notifications(u"Velmo Player"_s);
        VelmoBackgroundService background(&notifications);

        serve(u"dl/announced.bin"_s, 10'000);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries(), {}, &background);
        downloads.manager.addToQueue({u"Announced"_s, {}, url(u"-"_s, u"dl/announced.bin"_s)});
        QTRY_COMPARE_WITH_TIMEOUT(service.shown, QStringList{u"Downloads finished|1 download is ready in Offline content"_s},
                                  settleTimeoutMs);
        desktop.unregisterService(u"org.freedesktop.Notifications"_s);
    }

    // Cancelling stops the transfers and removes the parts; a retry downloads the file anew.
    void cancelThenRetry()
    {
        const QByteArray content = serve(u"dl/cancel.bin"_s, 1'000'000);
        QTemporaryDir data;
        Downloads downloads(data.path(), quickRetries());
        downloads.manager.addToQueue({u"Cancel"_s, {}, url(u"rate200000"_s, u"dl/cancel.bin"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(onlyTask(downloads.manager).downloadedBytes > 0, settleTimeoutMs);

        const QString id = onlyTask(downloads.manager).id;
        downloads.manager.cancelDownload(id);
        QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::cancelled);
        // The status changes inside cancelDownload, but the transfers may end later. The status is
        // then checked again, because an aborted transfer must not turn the task into a failed
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(downloads.manager.activeDownloads(), 0, settleTimeoutMs);
        QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::cancelled);
        QCOMPARE(downloads.documents(), QStringList());

        downloads.manager.retryDownload(id);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::completed);
        QVERIFY(contentOf(onlyTask(downloads.manager).finalPath) == content);
    }

    // While a failed task waits for its automatic retry: a cancel keeps it cancelled, a manual
    // retry runs it once, not twice, and clearing removes it for good.
    void theWaitBeforeARetry_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("tasksLeft");
        // An attempt at a failing server is a HEAD and a GET.
        QTest::newRow("cancelled") << u"cancel"_s << 2 << 1;
        // Two attempts with two requests each. If the automatic retry ran besides the manual one,
        // the count would be 6.
        QTest::newRow("retried by hand") << u"retry"_s << 4 << 1;
        QTest::newRow("cleared") << u"clear"_s << 2 << 0;
    }
    void theWaitBeforeARetry()
    {
        QFETCH(QString, action);
        QFETCH(int, tasksLeft);
        serve(u"dl/wait.bin"_s, 10'000);
        QTemporaryDir data;
        VelmoDownloadManager::Options options = quickRetries(1);
        // Longer than the delay of quickRetries, so that the action below falls into the wait and
        // not after the automatic retry has begun.
        options.retryDelay = std::chrono::milliseconds(500);
        Downloads downloads(data.path(), options);
        downloads.manager.addToQueue({u"Wait"_s, {}, url(u"fail"_s, u"dl/wait.bin"_s)});
        QTRY_COMPARE_WITH_TIMEOUT(onlyTask(downloads.manager).error.value_or(QString()), u"Retrying... (1/1)"_s, settleTimeoutMs);

        const QString id = onlyTask(downloads.manager).id;
        if (action == u"cancel")
            downloads.manager.cancelDownload(id);
        else if (action == u"retry")
            downloads.manager.retryDownload(id);
        else
            downloads.manager.clearCompleted();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(downloads.manager), settleTimeoutMs);
        QCOMPARE(downloads.manager.queue().size(), tasksLeft);
        if (action == u"cancel")
            QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::cancelled);
        else if (action == u"retry")
            QCOMPARE(onlyTask(downloads.manager).status, DownloadStatus::failed);
        // QTEST compares with the data column of that name, which is why requests is not fetched
        // above.
        QTEST(requestCounts().value(u"requests"_s).toInt(), "requests");
    }

    // Quitting in the middle: the next run takes the queue up and goes on from the parts on disk;
    // a part file longer than its range is not trusted.
    void unfinishedDownloadsGoOnAfterARestart()
    {
        const QByteArray content = serve(u"dl/restart.bin"_s, 1'200'000);
        QTemporaryDir data;
        const QString partialUrl = url(u"rate150000"_s, u"dl/restart.bin"_s);
        qint64 onDiskAfterFirstRun = 0;
        {
            // Leaving this block destroys the manager in the middle of its download, which stands
            // for quitting the application.
            Downloads first(data.path(), quickRetries());
            first.manager.addToQueue({u"Restart"_s, {}, partialUrl});
            QTRY_VERIFY_WITH_TIMEOUT(onlyTask(first.manager).downloadedBytes > 200'000, settleTimeoutMs);
        }
        const QString part0 = data.filePath(u"Documents/restart.bin.part0"_s);
        // Part 0 is left out, since it is about to be replaced and its bytes must not count as
        // kept. A part that does not exist has size 0.
        for (int c = 1; c < 4; ++c)
            onDiskAfterFirstRun += QFileInfo(data.filePath(u"Documents/restart.bin.part%1"_s.arg(c))).size();
        QVERIFY(onDiskAfterFirstRun > 0);
        {
            // Opening for writing empties the part first, and the end of the block closes it, so
            // all 300,001 bytes are written out before the second manager looks.
            QFile longer(part0);
            QVERIFY(longer.open(QIODevice::WriteOnly));
            longer.write(QByteArray(300'001, 'x')); // its range holds 300,000 bytes
        }

        Downloads second(data.path(), quickRetries());
        // -1 stands for no report yet. Only the first count above 0 is kept, because later ones
        // grow with newly received bytes and would hide a download that began anew.
        qint64 firstReported = -1;
        second.manager.addListener([&] {
            const DownloadTask &task = onlyTask(second.manager);
            if (firstReported < 0 && task.downloadedBytes > 0)
                firstReported = task.downloadedBytes;
        });
        second.manager.restore();
        QCOMPARE(onlyTask(second.manager).status, DownloadStatus::downloading);
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(second.manager), settleTimeoutMs);
        QCOMPARE(onlyTask(second.manager).status, DownloadStatus::completed);
        QVERIFY(contentOf(onlyTask(second.manager).finalPath) == content);
        QVERIFY2(firstReported >= onDiskAfterFirstRun, qPrintable(u"%1 < %2"_s.arg(firstReported).arg(onDiskAfterFirstRun)));
        QCOMPARE(second.documents(), QStringList{u"restart.bin"_s});
    }
};

QTEST_GUILESS_MAIN(TestDownloadManager)
#include "tst_download_manager.moc"
