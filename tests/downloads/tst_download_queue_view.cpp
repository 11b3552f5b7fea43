// The download queue page as the user meets it, offscreen: the empty view, the summary band and
// the cards of running and cancelled tasks, cancelling from a card, the "Clear Queue" dialog that
// leaves only what still runs, and the page opened from the playlist screen once a film is queued.

#include "velmo_playlist_screen.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::findText;

// The tests run in the order they are written and share one window and one queue: the empty queue
// comes first, then a running and a cancelled card, which the next test clears, and the last test
// counts on an empty queue. A test moved, added or run alone finds another state.
class TestDownloadQueueView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared before _app, so the application is destroyed before the folder it works in is
    // removed.
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;
    // Not owned here. shown, showsText, cards and summaryCount look only below this item, so it
    // has to be set again once another page is opened.
    QQuickItem *_page = nullptr;

    [[nodiscard]] VelmoDownloadManager &manager() { return _app->services->downloads()->manager(); }
    // A missing item and a hidden one both give false. isVisible also takes the parents into
    // account, so an item inside a hidden view does not count as shown.
    [[nodiscard]] bool shown(const QString &name) const
    {
        const QQuickItem *item = find(_page, name);
        return item && item->isVisible();
    }
    [[nodiscard]] bool showsText(const QString &text) const
    {
        const QQuickItem *item = findText(_page, text);
        return item && item->isVisible();
    }

    // The cards on screen, in list order.
    [[nodiscard]] QList<QQuickItem *> cards() const
    {
        QList<QQuickItem *> cards;
        QQuickItem *list = find(_page, u"downloadTasks"_s);
        // The view's content item may also hold delegates that are out of use and other children,
        // so name and visibility are both checked. Child order need not be list order, hence the
        // sort by y below.
        for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (item->objectName() == u"downloadTask"_s && item->isVisible())
                cards.append(item);
        }
        std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return cards;
    }
    [[nodiscard]] QStringList statusLines() const
    {
        QStringList lines;
        for (QQuickItem *card : cards())
            lines << find(card, u"statusLine"_s)->property("text").toString();
        return lines;
    }
    // A missing column gives an empty string, not 0, so comparing with 0 also proves that the
    // column is there.
    [[nodiscard]] QString summaryCount(const QString &label) const
    {
        QQuickItem *column = find(_page, u"summary_"_s + label);
        return column ? find(column, u"summaryCount"_s)->property("text").toString() : QString();
    }

    void confirmClear()
    {
        click(_window, find(_page, u"clearCompletedButton"_s));
        QObject *dialog = nullptr;
        // The dialog may be created only by the click, so it is looked up again on each try, and
        // opened turns true when its opening has finished and it can take clicks.
        QTRY_VERIFY((dialog = _window->findChild<QObject *>(u"clearQueueDialog"_s))
                    && dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), u"Clear Queue"_s);
        QCOMPARE(dialog->property("message").toString(), u"Clear all completed and failed downloads?"_s);
        QQuickItem *accept = find(_window, u"confirmAccept"_s);
        QCOMPARE(accept->property("text").toString(), u"Clear"_s);
        click(_window, accept);
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Set up before the application is constructed, so that it starts on this folder.
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
        _app = std::make_unique<AppUnderTest>();
        QVERIFY((_window = _app->show()));
        QVariant page;
        QVERIFY(QMetaObject::invokeMethod(_window, "openDownloadQueue", Q_RETURN_ARG(QVariant, page)));
        QVERIFY((_page = page.value<QQuickItem *>()));
        // The page is on the stack at once, but clicks are left until the transition is over and
        // its items stand still.
        QTRY_VERIFY(!find(_window, u"rootStack"_s)->property("busy").toBool());
    }

    void anEmptyQueueSaysSo()
    {
        QVERIFY(showsText(u"Download Queue"_s));
        QVERIFY(shown(u"emptyQueueView"_s));
        QVERIFY(showsText(u"No downloads in queue"_s));
        QVERIFY(showsText(u"Downloads will appear here"_s));
        QVERIFY(!shown(u"clearCompletedButton"_s));
        QVERIFY(!shown(u"queueSummary"_s));
    }

    // Two requests the portal never answers: both stay running until one is cancelled.
    void cardsAndSummaryFollowTheTasks()
    {
        const QString held = _portal->httpBaseUrl().toString() + u"/test/hang.m3u"_s;
        manager().addToQueue({u"Held Film"_s, {}, held});
        // The added query makes a second URL of the same address; without it the queue would take
        // the two for one task.
        manager().addToQueue({u"Stopped Film"_s, {}, held + u"?second"_s});
        QTRY_COMPARE(statusLines(), (QStringList{u"Downloading..."_s, u"Downloading..."_s}));
        QVERIFY(!shown(u"emptyQueueView"_s));
        QVERIFY(shown(u"clearCompletedButton"_s));
        QCOMPARE(summaryCount(u"Downloading"_s), u"2"_s);

        click(_window, find(cards().at(1), u"cancelTask"_s));
        QTRY_COMPARE(statusLines(), (QStringList{u"Downloading..."_s, u"Cancelled"_s}));
        QVERIFY(find(cards().at(1), u"retryTask"_s)->isVisible());
        QVERIFY(!find(cards().at(1), u"cancelTask"_s)->isVisible());
        QTRY_COMPARE(summaryCount(u"Downloading"_s), u"1"_s);
        // The cancelled task is in none of the four counts, so they add up to 1 for two cards.
        QCOMPARE(summaryCount(u"Queued"_s), u"0"_s);
        QCOMPARE(summaryCount(u"Completed"_s), u"0"_s);
        QCOMPARE(summaryCount(u"Failed"_s), u"0"_s);
    }

    void clearingLeavesWhatStillRuns()
    {
        confirmClear();
        QTRY_COMPARE(statusLines(), QStringList{u"Downloading..."_s});

        click(_window, find(cards().at(0), u"cancelTask"_s));
        QTRY_COMPARE(summaryCount(u"Downloading"_s), u"0"_s);
        confirmClear();
        QTRY_VERIFY(shown(u"emptyQueueView"_s));
        QVERIFY(!shown(u"clearCompletedButton"_s));
    }

    void theQueueOpensFromThePlaylistScreen()
    {
        QQuickItem *stack = find(_window, u"rootStack"_s);
        click(_window, find(_page, u"pageBack"_s));
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QVariant playlist;
        QVERIFY(QMetaObject::invokeMethod(_window, "openPlaylist", Q_RETURN_ARG(QVariant, playlist),
                                          Q_ARG(QVariant, u"demo"_s)));
        auto *page = playlist.value<QQuickItem *>();
        auto *screen = page->property("controller").value<VelmoPlaylistScreen *>();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 20000);
        screen->_onGroupSelected(u"Movies"_s);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = find(page, u"itemCard"_s)));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(!find(page, u"downloadQueueButton"_s)->isVisible());

        click(_window, find(card, u"downloadButton"_s));
        QCOMPARE(manager().queue().size(), 1);
        // The film is whichever card was found first in the group, so its name is read from the
        // queue rather than written here.
        const QString film = manager().queue().constFirst().item.name;
        QQuickItem *view = find(page, u"noticeAction"_s);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->property("text").toString(), u"View"_s);
        QCOMPARE(find(page, u"playlistNotice"_s)->property("text").toString(),
                 u"Added \"%1\" to download queue"_s.arg(film));
        QVERIFY(find(page, u"downloadQueueButton"_s)->isVisible());

        click(_window, view);
        QTRY_COMPARE(stack->property("currentItem").value<QQuickItem *>()->objectName(), u"downloadQueueScreen"_s);
        // The page opened at the start was left by the back button, and showsText would go on
        // searching it.
        _page = stack->property("currentItem").value<QQuickItem *>();
        QTRY_VERIFY(showsText(film));
    }
};

// Windows need a GUI application object, so the guiless main does not do here.
QTEST_MAIN(TestDownloadQueueView)
#include "tst_download_queue_view.moc"
