// The playlist screen's logic without its view, on the demo portal's playlist over loopback:
// loading and its failure, the default "Catchup" selection, the body each state shows, the
// category overview with the portal's popular channels, live groups, the version picker,
// playing a popular channel by name, refresh keeping the group and the search, queuing
// downloads from every kind of row, the favourites' hearts, and live channels grouped and
// described by the guide.

#include "blocking_wait.h"
#include "download_services.h"
#include "favorite_services.h"
#include "http_client.h"
#include "velmo_home_screen.h"
#include "velmo_playlist_screen.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Body = VelmoPlaylistScreen::Body;

namespace {

// Runs the event loop until loading() is false, for at most 20 seconds. It tells only that loading
// ended: a failed load also returns true, so callers look at errorText() or body() for the
// outcome.
bool waitLoaded(VelmoPlaylistScreen &screen)
{
    return QTest::qWaitFor([&] { return !screen.loading(); }, 20000);
}

// One title per row, with an empty string for a row that has none, so an index found in the result
// is also the index in `rows`. The overview test relies on this to get from "Movies" to its map.
QStringList titlesOf(const QVariantList &rows)
{
    QStringList titles;
    for (const QVariant &row : rows)
        titles << row.toMap().value(u"title"_s).toString();
    return titles;
}

// The first row with exactly this title, or -1. Row numbers hold only until the model changes, so
// look them up again after choosing another group or opening a card.
int rowTitled(PlaylistRowsModel &rows, const QString &title)
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.data(rows.index(row), PlaylistRowsModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

// The first row of this kind, or -1. An empty `badge` accepts any badge; a given one must match
// exactly, for example "S01" to get the first season's card.
int firstRowOf(PlaylistRowsModel &rows, const QString &kind, const QString &badge = {})
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        if (index.data(PlaylistRowsModel::KindRole) == kind
            && (badge.isEmpty() || index.data(PlaylistRowsModel::BadgeRole) == badge))
            return row;
    }
    return -1;
}

// Keeps the queue's order, so a comparison also checks in which order the downloads were added.
QStringList urlsOf(const QList<DownloadTask> &tasks)
{
    QStringList urls;
    for (const DownloadTask &task : tasks)
        urls << task.item.url;
    return urls;
}

} // namespace

// One demo portal and one set of services serve the whole run, so favourites, the dismissed hero
// and the time-outs are shared state that a test has to put back if others depend on it. Tests
// that need an empty download queue, a portal sign-in or other settings build their own
// BrowseServicesFixture from the shared one's settings. The services are destroyed before the
// portal they talk to, and the portal before its folder.
class TestVelmoPlaylistScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Pointers, because both are made in initTestCase(), where a failure can still be reported
    // with its reason.
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<BrowseServicesFixture> _fixture;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        // A null portal means it did not start, and `error` says why. The check returns before the
        // services are made, and Qt Test then skips the test functions, so none of them meets a
        // null pointer.
        QVERIFY2(_portal, qPrintable(error));
        _fixture = std::make_unique<BrowseServicesFixture>(Settings::fromEnvironment());
    }

    void opensOnCatchupWithTheFilterBar()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        // A screen that was never opened already shows the loading body, not an empty list or an
        // error.
        QCOMPARE(screen.body(), Body::Loading);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        QCOMPARE(screen.errorText(), QString());
        // Nothing was selected, so this is the screen's own choice for a playlist that has a
        // "Catchup" group.
        QCOMPARE(screen.selectedGroup(), u"Catchup"_s);
        QCOMPARE(screen.body(), Body::Cards);
        QVERIFY(screen.filterBarVisible());
        QVERIFY(screen.itemCount() > 40);
        QCOMPARE(screen.rows()->data(screen.rows()->index(0), PlaylistRowsModel::KindRole).toString(),
                 u"catchupChannelCard"_s);

        // Collects the labels as shown, which can differ from the group names that
        // _onGroupSelected() takes.
        QStringList labels;
        for (const QVariant &pill : screen.groupPills())
            labels << pill.toMap().value(u"label"_s).toString();
        QVERIFY(labels.contains(u"On Demand"_s)); // the pill of "ALL On Demand"
        QVERIFY(!labels.contains(u"ALL On Demand"_s));
    }

    void overviewListsPopularContentAndLiveGroups()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        // An empty group name stands for the overview and not for a group of that name.
        screen._onGroupSelected(QString());
        QCOMPARE(screen.body(), Body::Overview);
        QVERIFY(!screen.filterBarVisible());
        // The popular channels are fetched separately from the playlist and may still be on their
        // way when waitLoaded() returns. The count in the first title below needs them.
        QTRY_VERIFY(!screen.popularLoading());
        const QStringList titles = titlesOf(screen.categories());
        QCOMPARE(titles.value(0), u"Currently Watching (5)"_s);
        // Headings and groups share one list, so the layout is checked by comparing positions:
        // each heading has to come before the groups that belong to it.
        QVERIFY(titles.indexOf(u"Content"_s) < titles.indexOf(u"Movies"_s));
        QVERIFY(titles.indexOf(u"Live Channels"_s) < titles.indexOf(u"10 Sports"_s));
        // The numbers are compared as numbers: sorted downwards as text, "2 US" would come before
        // "10 Sports".
        QVERIFY(titles.indexOf(u"10 Sports"_s) < titles.indexOf(u"2 US"_s)); // numbers descending
        // `titles` was made from the same list one to one, so its index fits the categories too.
        const QVariantMap movies = screen.categories().at(titles.indexOf(u"Movies"_s)).toMap();
        QCOMPARE(movies.value(u"count"_s).toString(), u"9 items"_s);

        screen._onGroupSelected(PlaylistCategorization::currentlyWatchingGroup);
        QCOMPARE(screen.body(), Body::CurrentlyWatching);
        // The same five that the overview's first title counted.
        QCOMPARE(screen.popularChannels().size(), 5);
    }

    // Typing on the overview shows the matches of every group as cards; no match says so, and an
    // empty search brings the overview back.
    void searchOnTheOverviewShowsWhatItFinds()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(QString());
        QCOMPARE(screen.body(), Body::Overview);

        // A search typed on the overview has no group to narrow it, so the body changes from the
        // overview to cards found in the whole playlist.
        screen._onSearchChanged(u"voyage"_s);
        QCOMPARE(screen.body(), Body::Cards);
        QVERIFY(screen.itemCount() > 0);
        // One fitting title is enough; the other rows are not checked, as a search may match on
        // more than the title.
        bool found = false;
        for (int row = 0; row < screen.rows()->rowCount(); ++row)
            found = found || screen.rows()->index(row).data(PlaylistRowsModel::TitleRole).toString().contains(u"Voyage"_s);
        QVERIFY(found);

        screen._onSearchChanged(u"no such title anywhere"_s);
        QCOMPARE(screen.body(), Body::Empty);
        screen._onSearchChanged(QString());
        QCOMPARE(screen.body(), Body::Overview);
        // The list behind the overview is not formed (at a million entries it is a sort of every
        // title and tens of megabytes).
        QCOMPARE(screen.rows()->rowCount(), 0);
    }

    void liveGroupShowsChannelRowsWithoutTheGroupSuffix()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"UK"_s);
        QCOMPARE(screen.body(), Body::LiveGroup);
        QVERIFY(!screen.filterBarVisible());
        // The playlist's entry is "Demo Cinema HD - UK". Inside the group "UK" the suffix would
        // only repeat the heading, so the row drops it, and looking for the full name would find
        // nothing.
        QVERIFY(rowTitled(*screen.rows(), u"Demo Cinema HD"_s) >= 0);

        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        screen.activateRow(rowTitled(*screen.rows(), u"Demo Cinema HD"_s));
        QCOMPARE(play.size(), 1);
        QCOMPARE(play.at(0).at(0).toString(), u"Demo Cinema HD - UK"_s); // the player gets the full name

        // Without a portal sign-in no channel is mapped to the guide: no schedule, and a word why.
        QVERIFY(!screen.showSchedule(rowTitled(*screen.rows(), u"Demo Cinema HD"_s)));
        QCOMPARE(screen.notice()->text(), u"No programme guide for Demo Cinema HD - UK"_s);
    }

    // With the portal sign-in the guide search maps channel names to guide channels: the two
    // entries of one guide channel make one card with a source each, and once the guide is read
    // the card tells what is on now.
    void liveChannelsShareTheirGuideChannelAndShowWhatIsOn()
    {
        // Its own services, because the sign-in saved on the next line would otherwise reach the
        // other tests, and the one before this expects a portal without a sign-in.
        BrowseServicesFixture services(_fixture->settings);
        // Waited for, so that the sign-in is stored before the screen opens the playlist and looks
        // for guide channels.
        blockingWait(services.services.appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        VelmoPlaylistScreen screen;
        screen.setServices(&services.services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"10 Sports"_s);
        PlaylistRowsModel &rows = *screen.rows();
        // The rows first appear without guide channels, and the mapping arrives later. Only then
        // do the two entries fall together into one card with the badge "2", so the check repeats
        // until that card exists.
        QTRY_VERIFY(firstRowOf(rows, u"groupedChannelCard"_s, u"2"_s) >= 0);
        // A plain index, which is valid only as long as the rows are not rebuilt. It is read again
        // after the guide arrives, so the guide has to update the rows in place through
        // dataChanged.
        const QModelIndex arena = rows.index(firstRowOf(rows, u"groupedChannelCard"_s, u"2"_s));
        QCOMPARE(arena.data(PlaylistRowsModel::TitleRole).toString(), u"Demo Sports Arena"_s);
        QCOMPARE(arena.data(PlaylistRowsModel::SubtitleRole).toString(), QString()); // no guide yet

        // Watches before the guide starts loading, so that no update can be missed.
        QSignalSpy redrawn(&rows, &QAbstractItemModel::dataChanged);
        services.guide.guideCache().initialize();
        QTRY_VERIFY_WITH_TIMEOUT(!redrawn.isEmpty(), 20000);
        // The form is title, bullet, start and end, such as "Match • 18:00 - 19:30". Being static,
        // the expression is compiled only once.
        static const QRegularExpression guideLine(u"^.+ • \\d\\d:\\d\\d - \\d\\d:\\d\\d$"_s);
        const QString subtitle = arena.data(PlaylistRowsModel::SubtitleRole).toString();
        QVERIFY2(guideLine.match(subtitle).hasMatch(), qPrintable(subtitle));
        const EpgProgram *on = services.guide.guideCache().getNowPlaying(u"arena.demo"_s);
        QVERIFY(on);
        // The pattern above only checks the form; this compares with the programme the guide
        // itself gives for the channel at this moment.
        QCOMPARE(subtitle, on->title + u" • "_s + on->timeRange());

        // Its schedule: today's and tomorrow's programmes, the one on now marked.
        QSignalSpy opened(&screen, &VelmoPlaylistScreen::scheduleRequested);
        QVERIFY(screen.showSchedule(arena.row()));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(screen.scheduleTitle(), u"Demo Sports Arena"_s);
        QStringList onNow;
        QSet<QString> days;
        for (const QVariant &entry : screen.schedule()) {
            const QVariantMap programme = entry.toMap();
            days << programme.value(u"day"_s).toString();
            if (programme.value(u"onNow"_s).toBool())
                onNow << programme.value(u"title"_s).toString() + u' ' + programme.value(u"time"_s).toString();
        }
        // Exactly one programme may be marked, and it must be the one shown on the card.
        QCOMPARE(onNow, QStringList{on->title + u' ' + on->timeRange()});
        // Entries for tomorrow are allowed but not required, so they are taken out first. What
        // remains must be "Today" alone: today's entries have to be there and no third day may
        // appear.
        days.remove(u"Tomorrow"_s);
        QCOMPARE(days, QSet<QString>{u"Today"_s});
        QVERIFY(!screen.showSchedule(firstRowOf(rows, u"specialEventCard"_s))); // not a channel

        // A live channel plays with its guide channel, for the player's now and next.
        screen._onGroupSelected(u"Live: News"_s);
        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        // `rows` is still the same model object after the change of group, but its content is new,
        // so the row is looked up afresh.
        screen.activateRow(rowTitled(rows, u"Demo News 24"_s));
        QCOMPARE(play.size(), 1);
        // The fourth argument is the guide channel's id, not its name; the first is the title and
        // the third the stream address.
        QCOMPARE(play.at(0).at(3).toString(), u"news24.demo"_s);
    }

    // Three entries of one film share a single card. Activating it must not pick one by itself:
    // the screen asks for the picker, and something plays only once playVersion() is called.
    void severalVersionsOpenThePicker()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"Movies"_s);
        // The title on the card is the name without the quality and size, which appear only in the
        // list of versions.
        const int voyage = rowTitled(*screen.rows(), u"Demo Voyage (2024)"_s);
        QVERIFY(voyage >= 0);
        QCOMPARE(screen.rows()->data(screen.rows()->index(voyage), PlaylistRowsModel::VersionsTextRole).toString(),
                 u"3 versions available"_s);

        QSignalSpy picker(&screen, &VelmoPlaylistScreen::versionPickerRequested);
        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        screen.activateRow(voyage);
        QCOMPARE(picker.size(), 1);
        QCOMPARE(play.size(), 0);
        QCOMPARE(screen.versions().size(), 3);
        // Each version is labelled with its quality and size, so the user can tell them apart.
        QCOMPARE(screen.versions().at(0).toMap().value(u"title"_s).toString(), u"FHD - 2.1GB"_s);
        // The number is an index into versions(), counted from 0, so 2 is the third version; its
        // address contains "2160p".
        screen.playVersion(2);
        QCOMPARE(play.size(), 1);
        QVERIFY(play.at(0).at(2).toString().contains(u"2160p"_s));
    }

    // A heart keeps every version of a title, and the favourites stay when the screen opens again.
    void heartsAddAndRemoveFavorites()
    {
        FavoriteChannelsStore &store = _fixture->favorites.favorites();
        // The store belongs to the shared services, so it is emptied here and again at the end to
        // keep the counts exact.
        store.saveFavorites({});
        {
            VelmoPlaylistScreen screen;
            screen.setServices(&_fixture->services);
            screen.open(u"demo"_s);
            QVERIFY(waitLoaded(screen));
            screen._onGroupSelected(u"Movies"_s);
            PlaylistRowsModel &rows = *screen.rows();
            const int voyage = rowTitled(rows, u"Demo Voyage (2024)"_s);
            QVERIFY(voyage >= 0);
            QCOMPARE(rows.data(rows.index(voyage), PlaylistRowsModel::FavoriteRole).toBool(), false);

            // The same call adds and removes, depending on whether the row is already a favourite.
            screen.favoriteRow(voyage);
            QCOMPARE(screen.notice()->text(), u"Demo Voyage (2024) (3 versions) added to favorites"_s);
            QCOMPARE(rows.data(rows.index(voyage), PlaylistRowsModel::FavoriteRole).toBool(), true);
            // Read back from the store and not from the screen, so the favourite has really been
            // saved.
            const QList<FavoriteChannel> stored = store.loadFavorites();
            // One favourite with three variants, not three favourites, although the playlist has
            // an entry for each version.
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.constFirst().name, u"Demo Voyage (2024)"_s);
            QCOMPARE(stored.constFirst().groupTitle, std::optional<QString>(u"Movies"_s));
            // The playlist's own group is kept in groupTitle; userGroup stays unset for a
            // favourite made with the heart.
            QCOMPARE(stored.constFirst().userGroup, std::nullopt);
            QCOMPARE(stored.constFirst().variants.size(), 3);
            QVERIFY(stored.constFirst().variants.at(2).streamUrl.contains(u"2160p"_s));
            QVERIFY(stored.constFirst().variants.at(0).index < stored.constFirst().variants.at(1).index);

            screen._onGroupSelected(u"Live: News"_s);
            const int news = rowTitled(rows, u"Demo News 24"_s);
            QVERIFY(news >= 0);
            screen.favoriteRow(news);
            QCOMPARE(screen.notice()->text(), u"Demo News 24 added to favorites"_s);
        }
        // The first screen is gone by now, so a filled heart here can only come from the store.
        VelmoPlaylistScreen again;
        again.setServices(&_fixture->services);
        again.open(u"demo"_s);
        QVERIFY(waitLoaded(again));
        again._onGroupSelected(u"Live: News"_s);
        PlaylistRowsModel &rows = *again.rows();
        const int news = rowTitled(rows, u"Demo News 24"_s);
        QCOMPARE(rows.data(rows.index(news), PlaylistRowsModel::FavoriteRole).toBool(), true);
        again.favoriteRow(news);
        QCOMPARE(again.notice()->text(), u"Demo News 24 removed from favorites"_s);
        QCOMPARE(rows.data(rows.index(news), PlaylistRowsModel::FavoriteRole).toBool(), false);
        // The film from the first screen is still there, so removing one channel leaves the others
        // alone.
        QCOMPARE(store.loadFavorites().size(), 1);
        store.saveFavorites({});
    }

    // An empty "played" column means that nothing may play and the user is told so.
    void popularChannelsPlayByName_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("played");
        QTest::newRow("whole name") << u"Demo Kids - UK"_s << u"Demo Kids - UK"_s;
        // No entry has the whole name, so the part before the dash is used: "Demo Sports 2" finds
        // "Demo Sports 2 HD".
        QTest::newRow("base name before the dash") << u"Demo Sports 2 - US (FHD)"_s << u"Demo Sports 2 HD"_s;
        QTest::newRow("no match") << u"Demo Weather Channel"_s << QString();
        // Nothing to look for matches nothing (not the playlist's first entry).
        QTest::newRow("empty name") << QString() << QString();
        QTest::newRow("white space only") << u"   "_s << QString();
        // Taking away the brackets leaves nothing to search for, and an empty text would otherwise
        // fit the start of any name.
        QTest::newRow("bracketed only") << u"(FHD)"_s << QString();
    }
    void popularChannelsPlayByName()
    {
        QFETCH(QString, channel);
        QFETCH(QString, played);
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        screen._playPopularChannel(channel);
        if (played.isEmpty()) {
            QCOMPARE(play.size(), 0);
            // The message quotes the name as it was asked for, even an empty one or spaces.
            QCOMPARE(screen.notice()->text(), u"Channel \"%1\" not found in playlist"_s.arg(channel));
        } else {
            QCOMPARE(play.size(), 1);
            // This is the name of the playlist's entry, which can differ from the popular
            // channel's name.
            QCOMPARE(play.at(0).at(0).toString(), played);
        }
    }

    void popularChannelsAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("channels"); // name|subtitle|viewers
        QTest::addColumn<bool>("accepted");
        // Checks loose values in a valid answer. A null name or category becomes an empty text, a
        // null resolution "0p", and numbers may come as text: "7" counts as 7 and "720" as 720.
        // "many" is no number and counts as 0. One odd field does not throw away the entry or the
        // list.
        QTest::newRow("success") << 200
            << QByteArray("{\"status\":\"success\",\"data\":["
                          "{\"channel_name\":\"A\",\"category\":\"News\",\"resolution\":1080,\"active_viewers\":12},"
                          "{\"channel_name\":null,\"category\":null,\"resolution\":null,\"active_viewers\":\"7\"},"
                          "{\"channel_name\":\"C\",\"category\":\"Kids\",\"resolution\":\"720\",\"active_viewers\":\"many\"}]}")
            << QStringList{u"A|News • 1080p|12"_s, u"| • 0p|7"_s, u"C|Kids • 720p|0"_s} << true;
        // The body alone would be accepted; the HTTP status is what refuses it.
        QTest::newRow("server error") << 500 << QByteArray("{\"status\":\"success\",\"data\":[]}") << QStringList{} << false;
        QTest::newRow("error status") << 200 << QByteArray("{\"status\":\"error\",\"data\":[]}") << QStringList{} << false;
        // An object in place of the list is a wrong answer, not an empty list.
        QTest::newRow("data not a list") << 200 << QByteArray("{\"status\":\"success\",\"data\":{}}") << QStringList{} << false;
        QTest::newRow("cut-off JSON") << 200 << QByteArray("{\"status\":\"success\",\"da") << QStringList{} << false;
    }
    void popularChannelsAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, channels);
        QFETCH(bool, accepted);
        HttpResponse response;
        response.statusCode = status;
        response.body = body;
        // Static and given a ready response, so these rows need neither a server nor a loaded
        // screen.
        const std::optional<QVariantList> parsed = VelmoPlaylistScreen::parsePopularChannels(response);
        // A refused answer is nullopt, which differs from an accepted answer with no channels; the
        // list alone could not tell them apart.
        QCOMPARE(parsed.has_value(), accepted);
        QStringList described;
        for (const QVariant &channel : parsed.value_or(QVariantList())) {
            const QVariantMap map = channel.toMap();
            described << map.value(u"name"_s).toString() + u'|' + map.value(u"subtitle"_s).toString() + u'|'
                    + map.value(u"viewers"_s).toString();
        }
        QCOMPARE(described, channels);
    }

    void refreshKeepsGroupAndSearch()
    {
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"Movies"_s);
        screen._onSearchChanged(u"voyage"_s);
        // One row, although the film has three entries: versions share a card, and a search does
        // not split them.
        QCOMPARE(screen.rows()->rowCount(), 1);
        screen.refresh();
        // refresh() goes back to loading before it returns. waitLoaded() on the next line needs
        // that, because it would otherwise return at once with the old list.
        QCOMPARE(screen.body(), Body::Loading);
        QVERIFY(waitLoaded(screen));
        QCOMPARE(screen.selectedGroup(), u"Movies"_s);
        QCOMPARE(screen.searchText(), u"voyage"_s);
        // The kept search is applied to the reloaded rows too, not only shown in the search field.
        QCOMPARE(screen.rows()->rowCount(), 1);

        screen._onSearchChanged(u"no such title"_s);
        QCOMPARE(screen.body(), Body::Empty);
    }

    // A refresh of an unchanged playlist keeps the index it had; a changed one is indexed anew.
    void refreshReusesTheIndexOfAnUnchangedPlaylist()
    {
        // The folder may not exist yet, and opening a file for writing does not create one.
        QVERIFY(QDir().mkpath(_portal->mediaDir()));
        const QString path = QDir(_portal->mediaDir()).filePath(u"refreshed.m3u"_s);
        QByteArray body = "#EXTM3U\n";
        // Titles 0 to 29, each a different film in the one group, so the number of rows equals the
        // number of entries.
        for (int i = 0; i < 30; ++i)
            body += "#EXTINF:-1 tvg-id=\"x\" group-title=\"Movies\",Title " + QByteArray::number(i) + "\nhttp://s/" + QByteArray::number(i) + "\n";
        // Replaces the whole file, as opening for writing empties it. The file is closed when the
        // lambda returns, so the content is written out before the screen asks for it.
        const auto serve = [&](const QByteArray &content) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        QVERIFY(serve(body));
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(_portal->httpBaseUrl().toString() + u"/media/refreshed.m3u"_s);
        QVERIFY(waitLoaded(screen));
        // Only the address of the index is kept, to tell later whether the screen still uses the
        // same object; nothing is read through it.
        const PlaylistIndex *first = screen.playlistIndex();
        QVERIFY(first);

        screen.refresh();
        QVERIFY(waitLoaded(screen));
        // The same object, so the unchanged playlist was not indexed a second time, and its 30
        // rows are shown again.
        QCOMPARE(screen.playlistIndex(), first);
        QCOMPARE(screen.rows()->rowCount(), 30);

        // One more entry changes the content, which must lead to a new index and 31 rows.
        body += "#EXTINF:-1 group-title=\"Movies\",Title 30\nhttp://s/30\n";
        QVERIFY(serve(body));
        screen.refresh();
        QVERIFY(waitLoaded(screen));
        QVERIFY(screen.playlistIndex() != first);
        QCOMPARE(screen.rows()->rowCount(), 31);
    }

    // Three ways to fail that must look the same to the user: an answer that says no, silence from
    // the start, and a transfer that stops half way.
    void failedLoadShowsOneMessageAndNoGroups_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << u"/no-such-playlist.m3u"_s;
        // A server that says nothing, or stops in the middle: the screen gives up after its
        // time-outs (short in this test) instead of waiting for ever.
        QTest::newRow("no answer at all") << u"/test/hang.m3u"_s;
        QTest::newRow("stalls after a third") << u"/test/stall.m3u"_s;
    }
    void failedLoadShowsOneMessageAndNoGroups()
    {
        QFETCH(QString, path);
        // Set on the shared services before the screen opens, so that the silent cases end long
        // before the 20 seconds of waitLoaded().
        _fixture->services.setTimeouts({2s, 1s});
        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        screen.open(_portal->httpBaseUrl().toString() + path);
        QVERIFY(waitLoaded(screen));
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // the tests after it would run with the short time-outs.
        _fixture->services.setTimeouts({});
        QCOMPARE(screen.body(), Body::Error);
        QCOMPARE(screen.errorText(), u"Failed to load playlist"_s);
        // A playlist that stalled after a third must not leave groups or rows from the part that
        // did arrive.
        QVERIFY(screen.groupPills().isEmpty());
        QCOMPARE(screen.rows()->rowCount(), 0);
    }

    // The portal's popular channels never answer: the playlist shows, and the loading of the
    // "Currently Watching" channels ends after the idle time-out with none.
    void silentPopularChannelsEndWithNone()
    {
        Settings settings = _fixture->settings;
        // Only the base address changes, so the screen takes its usual path. The portal still
        // serves the playlist under it but leaves the request for popular channels open.
        settings.portalHttpsBase += u"/test/popular-stall"_s;
        BrowseServicesFixture stalling(settings);
        stalling.services.setTimeouts({2s, 1s});
        VelmoPlaylistScreen screen;
        screen.setServices(&stalling.services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        QCOMPARE(screen.errorText(), QString());
        // The playlist is already usable while the popular channels are pending, so one does not
        // wait for the other.
        QVERIFY(screen.popularLoading());
        // The repeated check gives up after five seconds by default, which leaves room for the
        // one- and two-second time-outs set above.
        QTRY_VERIFY(!screen.popularLoading());
        QVERIFY(screen.popularChannels().isEmpty());
    }

    // What a new user is told to type: the code "demo", added on the home screen, opens the demo
    // playlist with its groups.
    void theDemoCodeAddedOnTheHomeScreenOpens()
    {
        VelmoHomeScreen home;
        home.setServices(&_fixture->services);
        home.open();
        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        home._toggleAddPlaylistCard();
        home.setUrlText(u"demo"_s);
        // Two steps: the first accepts the address, the second submits with no name, so the code
        // itself becomes the name.
        home._handlePlaylistFlowNext();
        home._handlePlaylistFlowNext();
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(1).toString(), u"demo"_s);

        VelmoPlaylistScreen screen;
        screen.setServices(&_fixture->services);
        // Opens exactly the address the home screen sent, so the two screens are tested as they
        // work together.
        screen.open(opened.at(0).at(0).toString());
        QVERIFY(waitLoaded(screen));
        QCOMPARE(screen.errorText(), QString());
        QVERIFY(screen.groupPills().size() > 3);
        QVERIFY(screen.itemCount() > 40);
    }

    void heroDismissalHoldsForEveryPlaylist()
    {
        {
            VelmoPlaylistScreen screen;
            screen.setServices(&_fixture->services);
            screen.open(u"demo"_s);
            // The hero is there as soon as open() returns, before the playlist has loaded.
            QVERIFY(screen.heroVisible());
            screen.dismissHero();
            QVERIFY(!screen.heroVisible());
            // Lets the load finish before the screen goes out of scope at the end of the block.
            QVERIFY(waitLoaded(screen));
        }
        VelmoPlaylistScreen other;
        other.setServices(&_fixture->services);
        // The same portal under a different address than the code "demo", so a dismissal
        // remembered per playlist would show the hero again.
        other.open(_portal->httpBaseUrl().toString() + u"/demo.m3u"_s);
        QVERIFY(!other.heroVisible());
        QVERIFY(waitLoaded(other));
    }

    // Every download button queues the entry its row plays, says so, and offers the queue.
    void aRowsDownloadQueuesWhatItPlays_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("cardsToOpen"); // the first card of each kind, in turn
        QTest::addColumn<QString>("kind");
        QTest::newRow("film card") << u"Movies"_s << QStringList{} << u"itemCard"_s;
        QTest::newRow("episode") << u"ALL On Demand"_s << QStringList{u"seasonCard"_s} << u"episodeRow"_s;
        // The episode rows lie two levels down: opening the channel card brings up its shows, and
        // opening a show brings up its episodes.
        QTest::newRow("catch-up episode") << u"Catchup"_s << QStringList{u"catchupChannelCard"_s, u"catchupShowCard"_s}
                                          << u"catchupEpisodeRow"_s;
        QTest::newRow("special event") << u"Special Events"_s << QStringList{u"specialEventCard"_s}
                                       << u"specialEventRow"_s;
    }
    void aRowsDownloadQueuesWhatItPlays()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, cardsToOpen);
        QFETCH(QString, kind);
        // Its own services, so the queue starts empty and hasDownloads() is false at first,
        // whatever the other rows queued.
        BrowseServicesFixture services(_fixture->settings);
        VelmoPlaylistScreen screen;
        screen.setServices(&services.services);
        QVERIFY(!screen.hasDownloads());
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(group);
        // Opening a card adds rows below it, so the next card's row is searched for only after the
        // one before it has opened.
        for (const QString &card : cardsToOpen)
            screen.toggleRow(firstRowOf(*screen.rows(), card));
        const int row = firstRowOf(*screen.rows(), kind);
        QVERIFY(row >= 0);
        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        // Played first, to learn the row's address and name; the download is then compared with
        // these, so no address is written into the test.
        screen.activateRow(row);
        QCOMPARE(play.size(), 1);

        QSignalSpy downloads(&screen, &VelmoPlaylistScreen::downloadsChanged);
        screen.downloadRow(row);
        const QList<DownloadTask> &queue = services.downloads.manager().queue();
        QCOMPARE(urlsOf(queue), QStringList{play.at(0).at(2).toString()});
        QCOMPARE(queue.at(0).item.name, play.at(0).at(0).toString());
        QCOMPARE(screen.notice()->text(), u"Added \"%1\" to download queue"_s.arg(play.at(0).at(0).toString()));
        QCOMPARE(screen.notice()->actionLabel(), u"View"_s);
        // The download button follows the manager: the task runs at once.
        QVERIFY(downloads.size() > 0);
        QVERIFY(screen.hasDownloads());
        QCOMPARE(screen.activeDownloads(), 1);
        QCOMPARE(screen.downloadQueueLabel(), u"1 in queue"_s);

        QSignalSpy showQueue(&screen, &VelmoPlaylistScreen::downloadQueueRequested);
        // Pressing the notice's button asks for the queue view and also takes the notice away.
        screen.notice()->act();
        QCOMPARE(showQueue.size(), 1);
        QCOMPARE(screen.notice()->text(), QString());
    }

    void aVersionDownloadsThatVersion()
    {
        BrowseServicesFixture services(_fixture->settings);
        VelmoPlaylistScreen screen;
        screen.setServices(&services.services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"Movies"_s);
        // Fills versions(), which playVersion() and downloadVersion() both index.
        screen.activateRow(rowTitled(*screen.rows(), u"Demo Voyage (2024)"_s));
        QSignalSpy play(&screen, &VelmoPlaylistScreen::playRequested);
        screen.playVersion(2);
        screen.downloadVersion(2);
        // Index 2 must mean the same version for both calls, so the queued address is compared
        // with the played one.
        QCOMPARE(urlsOf(services.downloads.manager().queue()), QStringList{play.at(0).at(2).toString()});
        // The message gives the film's title alone, without the chosen version's quality or size.
        QCOMPARE(screen.notice()->text(), u"Added \"Demo Voyage (2024)\" to download queue"_s);
    }

    void aSeasonIsQueuedInOrderOnlyOnceConfirmed()
    {
        BrowseServicesFixture services(_fixture->settings);
        VelmoPlaylistScreen screen;
        screen.setServices(&services.services);
        screen.open(u"demo"_s);
        QVERIFY(waitLoaded(screen));
        screen._onGroupSelected(u"ALL On Demand"_s);
        // The badge picks the first season's card; without it, another season's card could come
        // first.
        const int season = firstRowOf(*screen.rows(), u"seasonCard"_s, u"S01"_s);
        QVERIFY(season >= 0);
        QSignalSpy asked(&screen, &VelmoPlaylistScreen::seasonDownloadRequested);
        // Only asks: the question with the number of episodes goes out as a signal, and the queue
        // stays empty until confirmSeasonDownload() is called.
        screen.downloadSeasonRow(season);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).toString(), u"Add all 3 episodes of S01 to download queue?"_s);
        QVERIFY(services.downloads.manager().queue().isEmpty());

        screen.confirmSeasonDownload();
        // Opened only after the confirmation, so queuing the season does not depend on its
        // episodes being visible.
        screen.toggleRow(season);
        QStringList episodes;
        // The three episodes stand directly below their season card, so rows season + 1 to season
        // + 3 give the expected order of the queue.
        for (int row = season + 1; row <= season + 3; ++row)
            episodes << screen.rows()->itemAt(row).url();
        QCOMPARE(urlsOf(services.downloads.manager().queue()), episodes);
        QCOMPARE(screen.notice()->text(), u"Added 3 episodes to download queue"_s);
        QCOMPARE(screen.notice()->actionLabel(), u"View"_s);
    }
};

// Uses a plain core application without a GUI, so these tests run without a display.
QTEST_GUILESS_MAIN(TestVelmoPlaylistScreen)
#include "tst_velmo_playlist_screen.moc"
