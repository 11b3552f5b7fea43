// My Channels' file dialogs through the real root: "Export as playlist" starts at "My
// Channels.m3u" in the documents folder and writes the file there when saved; "Import playlist"
// starts in the same folder and reads the chosen file. Run under Xvfb without the leak check: the
// Qt Quick file dialog's icons are freed by Qt's image loader after exit when the machine is busy,
// which cannot be told from a leak of ours.

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "favorite_services.h"
#include "navigation_home_screen.h"
#include "preference_store.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;

class TestMyChannelsFileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;

private Q_SLOTS:
    void initTestCase()
    {
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path()); // no agreement over the drawer
        PreferenceStore preferences(_dataDir.filePath(u"preferences.json"_s));
        FavoriteServices(preferences).favorites().saveFavorites(
            {{u"Demo News"_s, QString(), u"News"_s, std::nullopt, QDateTime::currentDateTime(),
              {{u"http://127.0.0.1:9/news.ts"_s, 0}}}});
    }

    void exportAndImportThroughTheDialogs()
    {
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        auto *drawer = window->findChild<DrawerUserController *>(u"drawerController"_s);
        click(window, find(window, u"menuButton"_s));
        QTRY_VERIFY(drawer->isOpen() && drawer->scrollPosition() == 0);
        click(window, find(window, u"drawerEntry_%1"_s.arg(int(NavigationHomeScreen::MY_CHANNELS))));
        QTRY_VERIFY(find(window, u"myChannelsScreen"_s) && !drawer->isOpen());
        QQuickItem *screen = find(window, u"myChannelsScreen"_s);

        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString exported = documents + u"/My Channels.m3u"_s;
        click(window, find(screen, u"exportPlaylistButton"_s));
        QObject *exportDialog = window->findChild<QObject *>(u"exportPlaylistDialog"_s);
        QTRY_VERIFY(exportDialog && exportDialog->property("visible").toBool());
        QCOMPARE(exportDialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(exported));
        QVERIFY(QMetaObject::invokeMethod(exportDialog, "accept"));
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(),
                     u"Exported 1 channel to My Channels.m3u"_s);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "#EXTM3U\n#EXTINF:-1,Demo News\nhttp://127.0.0.1:9/news.ts\n"_ba);

        click(window, find(screen, u"importPlaylistButton"_s));
        QObject *importDialog = window->findChild<QObject *>(u"importPlaylistDialog"_s);
        QTRY_VERIFY(importDialog && importDialog->property("visible").toBool());
        QCOMPARE(importDialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents));
        // The file, chosen in the dialog's list as a user does.
        QQuickItem *listed = nullptr;
        QTRY_VERIFY((listed = QuickItems::findText(window->contentItem(), u"My Channels.m3u"_s)) && listed->isVisible());
        click(window, listed);
        QTRY_COMPARE(importDialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(exported));
        QVERIFY(QMetaObject::invokeMethod(importDialog, "accept"));
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(),
                     u"Imported 0 channels (1 already in favorites)"_s);
    }
};

QTEST_MAIN(TestMyChannelsFileDialogs)
#include "tst_my_channels_file_dialogs.moc"
