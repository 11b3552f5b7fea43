// Playlists that are files on this computer, opened from outside the window as a desktop user
// does: on the player's command line, by starting the player again while it runs (a double-click
// on a playlist file), and by dropping the file on the window. The real program is started for
// the first two; the window under test is the real root.

#include "local_playlist_address.h"
#include "preference_store.h"
#include "velmo_playlist_screen.h"
#include "velmo_playlist_store.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::find;
using QuickItems::findText;

namespace {

// A playlist of `count` live channels "{prefix} 1".. in the group "{prefix} News"; its path.
QString writePlaylist(const QString &path, const QString &prefix, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#EXTM3U\n");
    for (int i = 1; i <= count; ++i)
        file.write(u"#EXTINF:-1 group-title=\"%1 News\",%1 %2\nhttp://127.0.0.1:9/%2.ts\n"_s.arg(prefix).arg(i).toUtf8());
    return path;
}

QStringList savedAddresses(const QString &dataDir)
{
    PreferenceStore preferences(QDir(dataDir).filePath(u"preferences.json"_s));
    QStringList addresses;
    const QList<SavedPlaylist> saved = VelmoPlaylistStore(preferences).loadPlaylists();
    for (const SavedPlaylist &playlist : saved)
        addresses << playlist.url;
    return addresses;
}

} // namespace

class TestLocalPlaylists : public QObject
{
    Q_OBJECT

    QTemporaryDir _files;
    QTemporaryDir _dataDir;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;

    // The playlist screen on top once it has loaded.
    VelmoPlaylistScreen *shownPlaylist(int expectedItems) const
    {
        VelmoPlaylistScreen *screen = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            const QList<VelmoPlaylistScreen *> screens = _window->findChildren<VelmoPlaylistScreen *>();
            screen = screens.isEmpty() ? nullptr : screens.constLast();
            return screens.size() == 1 && !screen->loading() && screen->itemCount() == expectedItems;
        }, 20000);
        return loaded ? screen : nullptr;
    }

    void startPlayer(QProcess &player, const QString &dataDir, const QString &argument) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELMO_DATA_DIR"_s, dataDir);
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::ForwardedChannels);
        player.setWorkingDirectory(_files.path());
        player.start(QStringLiteral(VELMO_PLAYER_PATH), {argument});
    }

    // The running player of the tests below (after the first, which needs none running).
    bool running()
    {
        if (!_app) {
            AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
            _app = std::make_unique<AppUnderTest>();
            _window = _app->show();
        }
        return _window;
    }

private Q_SLOTS:
    // No player runs: the one started opens the file it was given (a relative path, from the
    // folder it was started in) and saves it as a "file:" address.
    void theCommandLineOpensAPlaylistFile()
    {
        QTemporaryDir dataDir;
        AppUnderTest::useDataFolderPastAgreement(dataDir.path());
        writePlaylist(_files.filePath(u"Evening News.m3u"_s), u"Evening"_s, 2);
        QProcess player;
        startPlayer(player, dataDir.path(), u"Evening News.m3u"_s);
        QVERIFY(player.waitForStarted());
        const QString address = LocalPlaylistAddress::fromPath(_files.filePath(u"Evening News.m3u"_s));
        QTRY_COMPARE_WITH_TIMEOUT(savedAddresses(dataDir.path()), QStringList{address}, 30000);
        player.terminate();
        QVERIFY(player.waitForFinished());
    }

    // The player is started again with a playlist file while this one runs: the new start hands
    // it over and ends, and this window shows the playlist.
    void aSecondStartHandsItsFileToTheRunningPlayer()
    {
        QVERIFY(running());
        const QString path = writePlaylist(_files.filePath(u"Morning #1.m3u"_s), u"Morning"_s, 3);
        QProcess second;
        startPlayer(second, _dataDir.path(), path);
        // Not waitForFinished: this player answers the new start from its event loop.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QVERIFY(shownPlaylist(3));
        QTRY_VERIFY(findText(_window->contentItem(), u"Morning News"_s));
        QCOMPARE(savedAddresses(_dataDir.path()).value(0), LocalPlaylistAddress::fromPath(path));
    }

    // A file dropped on the window, whatever page shows: the pages close and the playlist opens.
    void aDroppedFileOpens()
    {
        QVERIFY(running());
        const QString path = writePlaylist(_files.filePath(u"Dropped.m3u8"_s), u"Dropped"_s, 4);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint centre(_window->width() / 2, _window->height() / 2);
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &drop);

        VelmoPlaylistScreen *screen = shownPlaylist(4);
        QVERIFY(screen);
        QTRY_VERIFY(findText(_window->contentItem(), u"Dropped News"_s));
        QCOMPARE(find(_window, u"rootStack"_s)->property("depth").toInt(), 2);

        // Something else than a playlist's address is not taken.
        QMimeData other;
        other.setUrls({QUrl(u"mailto:someone@example.test"_s)});
        QDragEnterEvent refused(centre, Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_window, &refused);
        QVERIFY(!refused.isAccepted());
    }

    void cleanupTestCase() { _app.reset(); }
};

QTEST_MAIN(TestLocalPlaylists)
#include "tst_local_playlists.moc"
