// The My Watchlist view offscreen, over the real stores and the demo portal: the empty view, the
// cards and the type chips, the cards' marks and hints with a sign-in and a playlist, and a tap
// that opens the content sources sheet with the title's sources from the user's own playlist.

#include "blocking_wait.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::findText;
using QuickItems::shown;

namespace {

QJsonObject record(qint64 id, const QString &title, const QString &type)
{
    return {{u"id"_s, id}, {u"title"_s, title}, {u"type"_s, type}, {u"tmdb_id"_s, 900000 + id}};
}

} // namespace

class TestMyWatchlistScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;
    QQmlEngine _engine;

    // The view in a window of its own, over `fixture`'s services.
    struct Shown
    {
        QQuickWindow window;
        std::unique_ptr<QQuickItem> view;
    };
    std::unique_ptr<Shown> show(BrowseServicesFixture &fixture)
    {
        auto shownView = std::make_unique<Shown>();
        QQmlComponent component(&_engine, QUrl(u"qrc:/qt/qml/Velmo/WatchlistScreens/MyWatchlistScreenView.qml"_s));
        shownView->view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"services"_s, QVariant::fromValue(&fixture.services)}})));
        if (!shownView->view) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        shownView->window.resize(800, 900);
        shownView->view->setParentItem(shownView->window.contentItem());
        shownView->view->setSize({800, 900});
        shownView->window.show();
        return shownView;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _engine.addImportPath(u"qrc:/qt/qml"_s);
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
    }

    void anEmptyWatchlist()
    {
        BrowseServicesFixture fixture(_settings);
        const auto s = show(fixture);
        QVERIFY(s);
        QVERIFY(findText(s->view.get(), u"My Watchlist"_s));
        QTRY_VERIFY(find(s->view.get(), u"myWatchlistEmpty"_s)->isVisible());
        QVERIFY(findText(s->view.get(), u"Your watchlist is empty"_s));
        QVERIFY(findText(s->view.get(), u"Add titles from the Watchlist screen"_s));
        QVERIFY(!find(s->view.get(), u"myWatchlistError"_s)->isVisible());
    }

    // Without a sign-in: plain cards, no hints; the chips filter them.
    void cardsAndChips()
    {
        BrowseServicesFixture fixture(_settings);
        fixture.watchlist.store().addItem(record(104, u"Demo Voyage"_s, u"movie"_s));
        fixture.watchlist.store().addItem(record(201, u"Demo Show"_s, u"series"_s));
        const auto s = show(fixture);
        QVERIFY(s);
        QTRY_COMPARE(shown(s->view.get(), u"myWatchlistCard"_s).size(), 2);
        QVERIFY(shown(s->view.get(), u"myWatchlistTapHint"_s).isEmpty());
        QVERIFY(shown(s->view.get(), u"myWatchlistUnsynced"_s).isEmpty());
        QCOMPARE(find(s->view.get(), u"myWatchlistRemove"_s)->property("tip").toString(), u"Remove from watchlist"_s);

        click(&s->window, find(s->view.get(), u"myWatchlistChip_series"_s));
        QTRY_COMPARE(shown(s->view.get(), u"myWatchlistCard"_s).size(), 1);
        QCOMPARE(shown(s->view.get(), u"myWatchlistCardTitle"_s).at(0)->property("text").toString(), u"Demo Show"_s);
        click(&s->window, find(s->view.get(), u"myWatchlistChip_all"_s));
        QTRY_COMPARE(shown(s->view.get(), u"myWatchlistCard"_s).size(), 2);
    }

    // Signed in with a playlist: the cards tell what a tap does, and a tap lists the title's three
    // versions in the user's playlist; the close button takes the sheet away.
    void aTapOpensTheSources()
    {
        BrowseServicesFixture fixture(_settings);
        blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        fixture.services.playlists().addPlaylist(u"demo"_s, u"Demo"_s);
        fixture.watchlist.store().addItem(record(104, u"Demo Voyage (2024)"_s, u"movie"_s));
        const auto s = show(fixture);
        QVERIFY(s);
        QTRY_VERIFY(!shown(s->view.get(), u"myWatchlistTapHint"_s).isEmpty());
        QVERIFY(findText(s->view.get(), u"Long press for Trailer"_s));

        const QList<QQuickItem *> cards = shown(s->view.get(), u"myWatchlistCard"_s);
        QCOMPARE(cards.size(), 1);
        click(&s->window, cards.first());
        QQuickItem *overlay = s->window.contentItem();
        QTRY_COMPARE_WITH_TIMEOUT(shown(overlay, u"contentSourceRow"_s).size(), 3, 20000);
        QVERIFY(findText(overlay, u"Available Sources"_s));
        QVERIFY(findText(overlay, u"FHD - 2.1GB"_s));
        QVERIFY(findText(overlay, u"Demo.Voyage.2024.1080p.WEB.2.1GB.mp4"_s));

        click(&s->window, find(overlay, u"contentSourcesClose"_s));
        QTRY_VERIFY(shown(overlay, u"contentSourceRow"_s).isEmpty());
    }
};

QTEST_MAIN(TestMyWatchlistScreenView)
#include "tst_my_watchlist_screen_view.moc"
