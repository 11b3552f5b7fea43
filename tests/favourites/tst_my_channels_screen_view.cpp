// My Channels as the user meets it, through the real root offscreen: reached from the drawer, its
// empty state, and with favourites its sections, the version sheet, the move sheet, creating a
// group through its dialog, removing with "Undo" on the notice, and deleting a group through its
// dialog. The file dialogs have a test of their own (tst_my_channels_file_dialogs).

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "favorite_services.h"
#include "navigation_home_screen.h"
#include "preference_store.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::shown;
using QuickItems::findText;

namespace {

// The named property of each item as text, in the order of the items. An item without that
// property gives an empty string, so a wrong name shows up in the comparison. Headers are read by
// "title", cards by "name" and move choices by "text".
QStringList titles(const QList<QQuickItem *> &items, const char *property = "title")
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property(property).toString();
    return out;
}

// A popup is not an item, so it is looked up among the window's objects. "opened" turns true once
// the enter transition has ended, and a popup not found counts as not open, so the check can be
// polled.
bool isOpen(QQuickWindow *window, const QString &name)
{
    QObject *popup = window->findChild<QObject *>(name);
    return popup && popup->property("opened").toBool();
}

// Closed and gone from the screen: a popup that is still closing takes the clicks.
bool isGone(QQuickWindow *window, const QString &name)
{
    // A popup that does not exist counts as gone too, so this holds whether closing hides or
    // destroys it.
    QObject *popup = window->findChild<QObject *>(name);
    return !popup || !popup->property("visible").toBool();
}

} // namespace

// The tests share one data folder and run in the order declared, so what noFavoritesYet saves is
// still there when sectionsSheetsAndDialogs starts.
class TestMyChannelsScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;

    // My Channels from the drawer, as the user opens it.
    static QQuickItem *openMyChannels(QQuickWindow *window)
    {
        auto *drawer = window->findChild<DrawerUserController *>(u"drawerController"_s);
        click(window, find(window, u"menuButton"_s));
        // The entry is clicked where it lies on screen, so the drawer has to be open and scrolled
        // to its top first. A timeout gives nullptr, which the caller verifies, because QVERIFY
        // cannot be used in a function that returns a value.
        if (!QTest::qWaitFor([&] { return drawer->isOpen() && drawer->scrollPosition() == 0; }))
            return nullptr;
        click(window, find(window, u"drawerEntry_%1"_s.arg(int(NavigationHomeScreen::MY_CHANNELS))));
        // Waits for the drawer to close as well as for the screen to appear, or the next click
        // could land on the drawer.
        if (!QTest::qWaitFor([&] { return find(window, u"myChannelsScreen"_s) && !drawer->isOpen(); }))
            return nullptr;
        return find(window, u"myChannelsScreen"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path()); // no agreement over the drawer
    }

    void noFavoritesYet()
    {
        {
            // The inner block ends the store's life before the application starts on the same
            // file. A group without favourites is saved, so the empty state is tested with "1
            // group" in the summary.
            PreferenceStore preferences(_dataDir.filePath(u"preferences.json"_s));
            FavoriteServices(preferences).groups().saveGroups({u"News"_s});
        }
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QQuickItem *screen = openMyChannels(window);
        QVERIFY(screen);
        QTRY_VERIFY(find(screen, u"myChannelsEmpty"_s)->isVisible());
        QVERIFY(findText(find(screen, u"myChannelsEmpty"_s), u"No favorite channels yet"_s));
        QVERIFY(findText(find(screen, u"myChannelsEmpty"_s),
                         u"Load a playlist and tap the heart icon on any channel to add it to your favorites"_s));
        QCOMPARE(find(screen, u"myChannelsSummary"_s)->property("text").toString(), u"0 favorites • 1 group"_s);
        QVERIFY(!find(screen, u"myChannelsList"_s)->isVisible());
        QVERIFY(!find(screen, u"exportPlaylistButton"_s)->isEnabled());
    }

    void sectionsSheetsAndDialogs()
    {
        {
            PreferenceStore preferences(_dataDir.filePath(u"preferences.json"_s));
            FavoriteServices favorites(preferences);
            const QDateTime added(QDate(2026, 12, 1), QTime(8, 0));
            // Only favourites are written here; the group "News" was already saved by
            // noFavoritesYet. The section follows the user's group and not the "Movies" beside it:
            // Demo Voyage goes under "News", and Demo Kids, with std::nullopt, under "Ungrouped".
            favorites.favorites().saveFavorites(
                {{u"Demo Voyage"_s, QString(), u"Movies"_s, u"News"_s, added,
                  {{u"http://127.0.0.1:9/v.mkv?name=Voyage.1080p.2.1GB.mkv"_s, 1},
                   {u"http://127.0.0.1:9/v.mkv?name=Voyage.2160p.mkv"_s, 2}}},
                 {u"Demo Kids"_s, QString(), u"Kids"_s, std::nullopt, added, {{u"http://127.0.0.1:9/kids.ts"_s, 3}}}});
        }
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QQuickItem *screen = openMyChannels(window);
        QVERIFY(screen);
        QTRY_COMPARE(titles(shown(screen, u"myChannelsSectionHeader"_s)), (QStringList{u"News"_s, u"Ungrouped"_s}));
        QCOMPARE(find(screen, u"myChannelsSummary"_s)->property("text").toString(), u"2 favorites • 1 group"_s);
        // Sections start closed, so no card is shown although there are two favourites.
        QCOMPARE(shown(screen, u"myChannelCard"_s).size(), 0);

        // A header opens its section; a channel of two versions offers them.
        click(window, shown(screen, u"myChannelsSectionHeader"_s).at(0));
        QTRY_COMPARE(titles(shown(screen, u"myChannelCard"_s), "name"), QStringList{u"Demo Voyage"_s});
        click(window, shown(screen, u"myChannelCard"_s).at(0));
        QTRY_VERIFY(isOpen(window, u"versionPicker"_s));
        QTRY_COMPARE(shown(window->contentItem(), u"versionRow"_s).size(), 2);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(isGone(window, u"versionPicker"_s));

        // A new group through its dialog, then the channel moved into it through the move sheet.
        click(window, find(screen, u"createGroupButton"_s));
        // Keys typed before the dialog is fully open might not reach its text field.
        QTRY_VERIFY(isOpen(window, u"createGroupDialog"_s));
        // Typed with blanks around it on purpose: the notice and the header below must read
        // "Films" without them.
        for (const char typed : QByteArray("  Films "))
            QTest::keyClick(window, typed);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(), u"Group \"Films\" created"_s);
        QTRY_COMPARE(titles(shown(screen, u"myChannelsSectionHeader"_s)),
                     (QStringList{u"Films"_s, u"News"_s, u"Ungrouped"_s}));
        QTRY_VERIFY(isGone(window, u"createGroupDialog"_s));
        // "News" was opened earlier and has stayed open, so the first card is still Demo Voyage.
        click(window, find(shown(screen, u"myChannelCard"_s).at(0), u"moveToGroupButton"_s));
        QTRY_VERIFY(isOpen(window, u"moveToGroupSheet"_s));
        QTRY_COMPARE(titles(shown(window->contentItem(), u"moveChoice"_s), "text"),
                     (QStringList{u"Ungrouped"_s, u"Films"_s, u"News"_s}));
        // The sheet lists "Ungrouped" first and the groups after it, so index 1 is "Films".
        click(window, shown(window->contentItem(), u"moveChoice"_s).at(1));
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(), u"Demo Voyage moved to Films"_s);
        // Read back through the application's own services, to show that the move was stored and
        // not only announced. Demo Voyage was saved first, hence index 0.
        QCOMPARE(app.services->favorites()->favorites().loadFavorites().at(0).userGroup, std::optional<QString>(u"Films"_s));
        QTRY_VERIFY(isGone(window, u"moveToGroupSheet"_s));

        // Removed, and back with "Undo".
        click(window, shown(screen, u"myChannelsSectionHeader"_s).at(0));
        // "Films" is now the first header. "News" is still open but has lost its only channel, so
        // the single card comes from "Films".
        QTRY_COMPARE(shown(screen, u"myChannelCard"_s).size(), 1);
        click(window, find(shown(screen, u"myChannelCard"_s).at(0), u"removeFavoriteButton"_s));
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(),
                     u"Demo Voyage removed from favorites"_s);
        QTRY_COMPARE(shown(screen, u"myChannelCard"_s).size(), 0);
        click(window, find(find(screen, u"myChannelsNotice"_s), u"noticeAction"_s));
        // The card reappears in the open "Films" section without another click, so "Undo" restores
        // the group along with the favourite.
        QTRY_COMPARE(titles(shown(screen, u"myChannelCard"_s), "name"), QStringList{u"Demo Voyage"_s});

        // The group deleted through its dialog: its channel is ungrouped.
        click(window, find(shown(screen, u"myChannelsSectionHeader"_s).at(0), u"deleteGroupButton"_s));
        QTRY_VERIFY(isOpen(window, u"deleteGroupDialog"_s));
        QCOMPARE(window->findChild<QObject *>(u"deleteGroupDialog"_s)->property("message").toString(),
                 u"Are you sure you want to delete \"Films\"? Channels in this group will be moved to Ungrouped."_s);
        click(window, find(window, u"confirmAccept"_s));
        QTRY_COMPARE(find(screen, u"myChannelsNotice"_s)->property("text").toString(), u"Group \"Films\" deleted"_s);
        QTRY_COMPARE(titles(shown(screen, u"myChannelsSectionHeader"_s)), (QStringList{u"News"_s, u"Ungrouped"_s}));
        // Demo Voyage from the deleted group joins Demo Kids, which makes two. "News" keeps its
        // header although no channel is left in it.
        QCOMPARE(shown(screen, u"myChannelsSectionHeader"_s).at(1)->property("detail").toString(), u"2 channels"_s);
    }
};

QTEST_MAIN(TestMyChannelsScreenView)
#include "tst_my_channels_screen_view.moc"
