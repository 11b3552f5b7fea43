// "Search" as a new user meets it, through the real root against the demo portal: reached from the
// drawer, its titles and latest releases, a type chip, a search, the bookmark and its notice, and a tap on a
// title without a sign-in opening "How to Watch", whose tiles and trailer open in the browser (a
// URL handler records what would open) and whose country choice changes the tiles.

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "navigation_home_screen.h"
#include "streaming_availability_sheet.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"

#include <QDesktopServices>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::findText;
using QuickItems::shown;

namespace {

QStringList propertyOf(const QList<QQuickItem *> &items, const char *property)
{
    QStringList out;
    for (QQuickItem *item : items)
        out << item->property(property).toString();
    return out;
}

} // namespace

// Keeps every address handed to the desktop's browser.
class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class TestWatchlistScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;
    QQuickItem *_screen = nullptr;
    Browser _browser;

    QList<QQuickItem *> cards() const { return shown(_screen, u"watchlistTitleCard"_s); }
    QQuickItem *card(const QString &title) const
    {
        for (QQuickItem *card : cards()) {
            if (card->property("title") == title)
                return card;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        QDesktopServices::setUrlHandler(u"https"_s, &_browser, "open");
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
        _app = std::make_unique<AppUnderTest>(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY((_window = _app->show()));
    }
    // A view that binds to what is not there says so in the log: that fails the test.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(
            u"Velmo/(WatchlistScreens|Availability)/.*(TypeError|ReferenceError|Binding loop|assign)"_s));
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"https"_s); }

    void opensFromTheDrawer()
    {
        auto *drawer = _window->findChild<DrawerUserController *>(u"drawerController"_s);
        click(_window, find(_window, u"menuButton"_s));
        QTRY_VERIFY(drawer->isOpen() && drawer->scrollPosition() == 0);
        click(_window, find(_window, u"drawerEntry_%1"_s.arg(int(NavigationHomeScreen::WATCHLIST))));
        QTRY_VERIFY((_screen = find(_window, u"watchlistScreen"_s)) && !drawer->isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(card(u"Demo Film One (2023)"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!shown(_screen, u"latestStrip"_s).isEmpty(), 20000);
        QCOMPARE(find(_screen, u"latestCount"_s)->property("text").toString(), u"3"_s);
    }

    void aTypeChipFiltersTheList()
    {
        click(_window, find(_screen, u"typeChip_series"_s));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"Demo Show"_s) && !card(u"Demo Film One (2023)"_s), 20000);
        const QStringList types = propertyOf(cards(), "typeLabel");
        QVERIFY(!types.isEmpty());
        QCOMPARE(types.filter(u"SERIES"_s).size(), types.size());
        click(_window, find(_screen, u"typeChip_all"_s));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"Demo Voyage (2024)"_s), 20000);
    }

    void searchingNarrowsTheList()
    {
        click(_window, find(_screen, u"watchlistSearchField"_s));
        for (const char key : "voyage"_ba)
            QTest::keyClick(_window, key);
        QTRY_COMPARE_WITH_TIMEOUT(propertyOf(cards(), "title"), QStringList{u"Demo Voyage (2024)"_s}, 20000);
    }

    void theBookmarkAddsToTheWatchlist()
    {
        QQuickItem *bookmark = find(card(u"Demo Voyage (2024)"_s), u"watchlistBookmark"_s);
        QCOMPARE(bookmark->property("tip").toString(), u"Add to watchlist"_s);
        click(_window, bookmark);
        QTRY_COMPARE(find(_screen, u"watchlistNotice"_s)->property("text").toString(), u"Added to local watchlist"_s);
        QCOMPARE(bookmark->property("tip").toString(), u"Remove from watchlist"_s);
        QCOMPARE(_app->services->watchlist()->store().getItemIds(), QSet<qint64>{104});
    }

    // Without a sign-in, a title with TMDB data shows where it streams.
    void aTapShowsHowToWatch()
    {
        click(_window, card(u"Demo Voyage (2024)"_s));
        QQuickItem *panels = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panels = find(_window, u"availabilityPanels"_s)) && panels->isVisible(), 20000);
        // Clicks reach the sheet once it has slid in.
        QTRY_VERIFY(_window->findChild<QObject *>(u"streamingAvailabilitySheet"_s)->property("opened").toBool());
        QVERIFY(findText(_window->contentItem(), u"How to Watch"_s));
        QQuickItem *sheetItem = find(_window, u"availabilityTitle"_s);
        QCOMPARE(sheetItem->property("text").toString(), u"Demo Voyage (2024)"_s);
        // In the United States: one tile for the service that rents, sells and streams it.
        QTRY_COMPARE(propertyOf(shown(panels, u"streamingOfferTile"_s), "serviceName").size(), 2);
        QCOMPARE(propertyOf(shown(panels, u"streamingOfferTile"_s), "typeName"), (QStringList{u"Stream"_s, u"Stream"_s}));

        click(_window, shown(panels, u"streamingOfferTile"_s).first());
        QCOMPARE(_browser.opened.size(), 1);
        QVERIFY2(_browser.opened.first().path().endsWith(u"/streaming-availability/watch/reelrent/900104"_s),
                 qPrintable(_browser.opened.first().toString()));
        click(_window, find(panels, u"availabilityTrailer"_s));
        QCOMPARE(_browser.opened.last(), QUrl(u"https://www.youtube.com/watch?v=Sa900104"_s));

        // The country list is a drop-down: its choice goes to the sheet's controller.
        auto *controller = _window->findChild<StreamingAvailabilitySheet *>();
        QVERIFY(controller);
        controller->selectCountry(u"gb"_s);
        QTRY_COMPARE(propertyOf(shown(panels, u"streamingOfferTile"_s), "typeName"),
                     (QStringList{u"Free"_s, u"Add-on"_s}));
        QCOMPARE(find(panels, u"availabilityCountry"_s)->property("displayText").toString(),
                 u"\U0001F1EC\U0001F1E7  United Kingdom"_s);

        click(_window, find(_window, u"availabilityClose"_s));
        QTRY_VERIFY(!_window->findChild<StreamingAvailabilitySheet *>());
    }
};

QTEST_MAIN(TestWatchlistScreenView)
#include "tst_watchlist_screen_view.moc"
