// The offline library as the user meets it, through the real root offscreen: reached from the
// drawer, its empty state, its cards newest first (a logo that is missing or does not load shows
// the gradient tile), and the delete button's dialog, where "Cancel" leaves record and file alone
// and "Delete" removes both.

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "navigation_home_screen.h"
#include "preference_store.h"
#include "velmo_offline_store.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::shown;

namespace {

// The texts shown inside `parent`.
QStringList textsIn(QQuickItem *parent)
{
    QStringList out;
    for (QQuickItem *child : parent->childItems()) {
        // A hidden item is skipped with everything below it, so the texts of a hidden state do not
        // count as shown.
        if (!child->isVisible())
            continue;
        // An item without a "text" property yields an empty string here. It adds nothing itself,
        // but its children are still searched.
        if (const QString text = child->property("text").toString(); !text.isEmpty())
            out << text;
        out += textsIn(child);
    }
    return out;
}

// Unlike textsIn this keeps empty texts, so the result lines up with the items one for one.
QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property("text").toString();
    return out;
}

} // namespace

// Both tests use one data folder, which initTestCase prepares before the first of them. Qt Test
// runs slots in the order they are declared, and the empty library has to come first: the card
// test stores two records and leaves one behind.
class TestOfflineScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;

    // An empty name gives the folder itself, which cardsAndTheDeleteDialog uses to create it.
    QString documents(const QString &name) const { return _dataDir.filePath(u"Documents/"_s + name); }

    // The offline library from the drawer, as the user opens it.
    static bool openLibrary(QQuickWindow *window)
    {
        auto *drawer = window->findChild<DrawerUserController *>(u"drawerController"_s);
        click(window, find(window, u"menuButton"_s));
        // Being open is not enough: the click is aimed at where the entry is now, so the drawer
        // must also have come to rest at scroll position 0.
        if (!QTest::qWaitFor([&] { return drawer->isOpen() && drawer->scrollPosition() == 0; }))
            return false;
        // The entry is named after the enum's number, and the one that leads to the offline
        // library is Testing.
        click(window, find(window, u"drawerEntry_%1"_s.arg(int(NavigationHomeScreen::Testing))));
        // Waiting for the drawer to close as well keeps it from covering what the tests click
        // next.
        return QTest::qWaitFor([&] { return find(window, u"offlineScreen"_s) && !drawer->isOpen(); });
    }

    // Looked up afresh on each call; null as long as no such dialog exists, which is why the first
    // wait for it checks the pointer too.
    static QObject *dialog(QQuickWindow *window) { return window->findChild<QObject *>(u"deleteOfflineDialog"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path()); // no agreement over the drawer
    }

    void emptyLibraryInvitesToDownload()
    {
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QVERIFY(openLibrary(window));
        QQuickItem *screen = find(window, u"offlineScreen"_s);
        QCOMPARE(find(screen, u"offlineTitle"_s)->property("text").toString(), u"Offline Library"_s);
        // Retried, since the page may still be loading when it appears.
        QTRY_VERIFY(find(screen, u"offlineEmpty"_s)->isVisible());
        const QStringList said = textsIn(find(screen, u"offlineEmpty"_s));
        QVERIFY2(said.contains(u"No offline content yet"_s) && said.contains(u"Download channels to watch offline"_s),
                 qPrintable(said.join(u'|')));
        // Not retried: once the empty state shows, neither the loading sign nor the list may be
        // visible beside it.
        QVERIFY(!find(screen, u"offlineLoading"_s)->isVisible());
        QVERIFY(!find(screen, u"offlineList"_s)->isVisible());
    }

    void cardsAndTheDeleteDialog()
    {
        // QFile does not create missing folders, so Documents has to exist before the video is
        // opened for writing.
        QDir().mkpath(documents(QString()));
        QFile file(documents(u"news.mp4"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("video") == 5);
        file.close();
        {
            // The records are written in a scope of their own, so this preference store is gone
            // before the application opens the same file.
            PreferenceStore preferences(_dataDir.filePath(u"preferences.json"_s));
            // Saved with the older record first, so that the newest-first order expected below
            // cannot come from the stored order.
            VelmoOfflineStore(preferences).saveItems({
                {u"News at Nine"_s, QString(), documents(u"news.mp4"_s), u"http://h/news.mp4"_s,
                 QDateTime(QDate(2024, 3, 1), QTime(21, 0))},
                {u"Film"_s, u"http://127.0.0.1:9/film.png"_s, documents(u"film.mkv"_s), u"http://h/film.mkv"_s,
                 QDateTime(QDate(2024, 5, 1), QTime(20, 0))},
            });
        }
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QVERIFY(openLibrary(window));
        QQuickItem *screen = find(window, u"offlineScreen"_s);
        QTRY_COMPARE(shown(screen, u"offlineItemCard"_s).size(), 2);
        QVERIFY(!find(screen, u"offlineEmpty"_s)->isVisible());
        QCOMPARE(texts(shown(screen, u"offlineItemName"_s)), (QStringList{u"Film"_s, u"News at Nine"_s}));
        // film.mkv was never created on disk, yet it has a card: the list follows the records, not
        // the files.
        QCOMPARE(texts(shown(screen, u"offlineItemPath"_s)), (QStringList{documents(u"film.mkv"_s), documents(u"news.mp4"_s)}));
        // No logo, and a logo that cannot be loaded: the gradient tile either way.
        QQuickItem *film = shown(screen, u"offlineItemCard"_s).at(0);
        QQuickItem *news = shown(screen, u"offlineItemCard"_s).at(1);
        // The load fails some time after the card appears, so this waits. Only then does the
        // visible tile prove what happens on failure rather than during loading.
        QTRY_COMPARE(find(film, u"offlineLogo"_s)->property("status").toInt(), 3); // Image.Error
        QVERIFY(find(film, u"offlinePlaceholder"_s)->isVisible());
        QVERIFY(find(news, u"offlinePlaceholder"_s)->isVisible());

        click(window, find(news, u"offlineItemDelete"_s));
        // Waits for "opened" and not just "visible", so that the buttons are ready before they are
        // clicked.
        QTRY_VERIFY(dialog(window) && dialog(window)->property("opened").toBool());
        QCOMPARE(dialog(window)->property("title").toString(), u"Delete offline item?"_s);
        QCOMPARE(dialog(window)->property("message").toString(), u"Remove \"News at Nine\" from offline storage?"_s);
        QCOMPARE(find(window, u"confirmCancel"_s)->property("text").toString(), u"Cancel"_s);
        QCOMPARE(find(window, u"confirmAccept"_s)->property("text").toString(), u"Delete"_s);
        click(window, find(window, u"confirmCancel"_s));
        // The dialog has to be gone before the card's delete button is clicked again, or it could
        // take that click.
        QTRY_VERIFY(!dialog(window)->property("visible").toBool());
        // Cancelling must leave three things alone: the stored records, the file on disk and the
        // cards.
        QCOMPARE(app.services->downloads()->offline().loadItems().size(), 2);
        QVERIFY(QFile::exists(documents(u"news.mp4"_s)));
        QCOMPARE(shown(screen, u"offlineItemCard"_s).size(), 2);

        // Uses the news card found before the cancel, so it also relies on cancelling not to
        // rebuild the cards.
        click(window, find(news, u"offlineItemDelete"_s));
        QTRY_VERIFY(dialog(window)->property("opened").toBool());
        click(window, find(window, u"confirmAccept"_s));
        // The notice is the signal to wait for. The record and the file are then checked without a
        // retry, so both must be gone by the time it shows.
        QTRY_COMPARE(find(screen, u"offlineNotice"_s)->property("text").toString(), u"Deleted offline item"_s);
        QCOMPARE(app.services->downloads()->offline().loadItems().size(), 1);
        QVERIFY(!QFile::exists(documents(u"news.mp4"_s)));
        // The cards may follow a little later than the notice, so this is retried.
        QTRY_COMPARE(texts(shown(screen, u"offlineItemName"_s)), QStringList{u"Film"_s});
    }
};

QTEST_MAIN(TestOfflineScreenView)
#include "tst_offline_screen_view.moc"
