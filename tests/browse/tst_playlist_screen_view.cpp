// The channel browser as the user meets it, offscreen against the demo portal: it opens on the
// catch-up cards, a pill changes the group, a card with several versions opens the picker (at its
// usual height each time, however its handle was dragged), and the search field filters as it is
// typed.

#include "velmo_playlist_screen.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;

class TestPlaylistScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;
    VelmoPlaylistScreen *_screen = nullptr;

    QQuickItem *listView() const { return find(_window, u"playlistRows"_s); }
    int rowCount() const { return listView()->property("count").toInt(); }
    // The version picker is a popup: an object beside the items.
    QObject *picker() const { return _window->findChild<QObject *>(u"versionPicker"_s); }
    bool pickerOpen() const { return picker() && picker()->property("opened").toBool(); }
    qreal pickerHeight() const { return picker()->property("height").toReal(); }

    // Every card the list has made shows the row of the model at its place.
    bool drawnRowsMatchTheModel() const
    {
        int drawn = 0;
        for (int row = 0; row < _screen->rows()->rowCount(); ++row) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(listView(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
            if (!item)
                continue;
            const QModelIndex index = _screen->rows()->index(row);
            if (item->property("kind") != index.data(PlaylistRowsModel::KindRole)
                || item->property("title") != index.data(PlaylistRowsModel::TitleRole))
                return false;
            ++drawn;
        }
        return drawn > 0;
    }

    // The card of the film in three versions, scrolled into view (the Movies group is shown).
    QQuickItem *voyageCard() const
    {
        int voyage = -1;
        for (int row = 0; row < _screen->rows()->rowCount(); ++row) {
            if (_screen->rows()->index(row).data(PlaylistRowsModel::TitleRole) == u"Demo Voyage (2024)"_s)
                voyage = row;
        }
        if (voyage < 0)
            return nullptr;
        QMetaObject::invokeMethod(listView(), "positionViewAtIndex", Q_ARG(int, voyage), Q_ARG(int, 0));
        QQuickItem *card = nullptr;
        const bool made = QTest::qWaitFor([&] {
            return QMetaObject::invokeMethod(listView(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card),
                                             Q_ARG(int, voyage))
                && card;
        });
        return made ? card : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
        _app = std::make_unique<AppUnderTest>();
        QVERIFY((_window = _app->show()));
        QVariant page;
        QVERIFY(QMetaObject::invokeMethod(_window, "openPlaylist", Q_RETURN_ARG(QVariant, page),
                                          Q_ARG(QVariant, u"demo"_s)));
        QTRY_VERIFY((_screen = _window->findChild<VelmoPlaylistScreen *>()));
        QTRY_VERIFY_WITH_TIMEOUT(!_screen->loading(), 20000);
        QTRY_VERIFY(!find(_window, u"rootStack"_s)->property("busy").toBool());
    }

    void opensOnTheCatchupCards()
    {
        QTRY_VERIFY(listView() && listView()->isVisible());
        QTRY_COMPARE(rowCount(), _screen->rows()->rowCount());
        QVERIFY(find(_window, u"catchupChannelCard"_s));
        QVERIFY(find(_window, u"groupFilterBar"_s)->isVisible());
    }

    void aPillChangesTheGroupAndVersionsOpenThePicker()
    {
        // The group's pill comes before the extra one; the row makes its pills as it lays them out.
        QQuickItem *pill = nullptr;
        QTRY_VERIFY((pill = find(_window, u"groupPill_Movies"_s)));
        click(_window, pill);
        QTRY_COMPARE(_screen->selectedGroup(), u"Movies"_s);
        QTRY_VERIFY(find(_window, u"itemCard"_s));

        QQuickItem *versions = voyageCard();
        QVERIFY(versions);
        QVERIFY(find(versions, u"versionsText"_s)->isVisible());
        click(_window, versions);
        QTRY_VERIFY(pickerOpen());
        QCOMPARE(_screen->versions().size(), 3);
    }

    // A drag of the handle lasts until the sheet closes: the next opening is half the window
    // again (the film has three versions).
    void theDraggedPickerOpensAtItsUsualHeightAgain()
    {
        QVERIFY(pickerOpen());
        const qreal usual = _window->height() * 0.5;
        QCOMPARE(pickerHeight(), usual);

        QQuickItem *handle = find(_window, u"versionPickerHandle"_s);
        const QPoint grip = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
        QTest::mousePress(_window, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(_window, grip - QPoint(0, step * 15));
        QTest::mouseRelease(_window, Qt::LeftButton, {}, grip - QPoint(0, 150));
        QTRY_VERIFY(pickerHeight() > usual + 100);

        QMetaObject::invokeMethod(picker(), "close");
        QTRY_VERIFY(!picker()->property("visible").toBool());
        QQuickItem *versions = voyageCard();
        QVERIFY(versions);
        click(_window, versions);
        QTRY_VERIFY(pickerOpen());
        QCOMPARE(pickerHeight(), usual);
    }

    void searchFiltersAsTyped()
    {
        QMetaObject::invokeMethod(picker(), "close");
        QTRY_VERIFY(!picker()->property("visible").toBool());
        // A keystroke changes the list, not the group pills (the bar would make them all again).
        QSignalSpy pillsChanged(find(_window, u"groupFilterBar"_s), SIGNAL(pillsChanged()));
        QQuickItem *search = find(_window, u"searchField"_s);
        search->forceActiveFocus();
        // A keystroke fills the list anew from its top, wherever it was scrolled to.
        QMetaObject::invokeMethod(listView(), "positionViewAtEnd");
        QTRY_VERIFY(!listView()->property("atYBeginning").toBool());
        QTest::keyClick(_window, 'e');
        QTRY_COMPARE(_screen->searchText(), u"e"_s);
        QVERIFY(!listView()->property("atYEnd").toBool()); // still more than a screenful
        QVERIFY(listView()->property("atYBeginning").toBool());
        QTest::keyClick(_window, Qt::Key_Backspace);
        for (const char c : QByteArray("classic"))
            QTest::keyClick(_window, c);
        QTRY_COMPARE(_screen->searchText(), u"classic"_s);
        QTRY_COMPARE(rowCount(), 1);
        QCOMPARE(pillsChanged.count(), 0);
        click(_window, find(_window, u"clearSearch"_s));
        QTRY_COMPARE(_screen->searchText(), QString());
        QVERIFY(rowCount() > 1);
    }

    // The cards of a search, one of them opened, put aside when the search is cleared, serve the
    // live group chosen next from the overview with that group's rows, not with what they showed.
    void aGroupAfterASearchDrawsItsOwnRows()
    {
        _screen->_onGroupSelected(QString());
        QTRY_COMPARE(_screen->body(), VelmoPlaylistScreen::Overview);
        find(_window, u"searchField"_s)->forceActiveFocus();
        QTest::keyClick(_window, 'e');
        QTRY_VERIFY(listView()->isVisible() && rowCount() > 1);
        int card = 0;
        while (card < _screen->rows()->rowCount() && _screen->rows()->cardKey(card).isEmpty())
            ++card;
        QVERIFY(card < _screen->rows()->rowCount());
        _screen->toggleRow(card);
        QTest::keyClick(_window, 'a');
        QTRY_COMPARE(_screen->searchText(), u"ea"_s);
        QTRY_VERIFY(drawnRowsMatchTheModel());
        click(_window, find(_window, u"clearSearch"_s));
        QTRY_COMPARE(_screen->body(), VelmoPlaylistScreen::Overview);

        QString live;
        for (const QVariant &row : _screen->categories()) {
            if (row.toMap().value(u"icon"_s) == u"tv"_s)
                live = row.toMap().value(u"group"_s).toString();
        }
        QVERIFY(!live.isEmpty());
        _screen->_onGroupSelected(live);
        QTRY_VERIFY(listView()->isVisible() && rowCount() > 1);
        QTRY_VERIFY(drawnRowsMatchTheModel());
    }
};

QTEST_MAIN(TestPlaylistScreenView)
#include "tst_playlist_screen_view.moc"
