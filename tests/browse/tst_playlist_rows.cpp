// The playlist screen's rows: the cards of the display list and the rows inside open cards, the
// texts the rows show, the entry and key behind each row, and how opening and closing a card
// changes the list without disturbing the rows around it.

#include "playlist_categorization.h"
#include "playlist_rows.h"
#include "playlist_rows_model.h"
#include "velmo_service.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using PlaylistRows::Kind;

namespace {

// Special events first, then a film in two versions, a series in two seasons (only the S02 entry,
// the first of the name, has a logo) and a dated recording. The first entry after the special
// events is the film, so the list is not a catch-up list although a recording follows.
const QByteArray mixedPlaylist = "#EXTM3U\n"
                                 "#EXTINF:-1 group-title=\"Sports\",Special Event - ESPN - Final\n"
                                 "http://srv/ev/1.ts\n"
                                 "#EXTINF:-1 group-title=\"Sports\",Special Event - DAZN - Fight Night 05-01-2024\n"
                                 "http://srv/ev/2.ts\n"
                                 "#EXTINF:-1 group-title=\"Sports\",Special Event - ESPN - Semi\n"
                                 "http://srv/ev/3.ts\n"
                                 "#EXTINF:-1 group-title=\"Movies\" tvg-logo=\"http://img/film.jpg\",Film\n"
                                 "http://srv/get?name=Film.1080p.1.4GB.mkv\n"
                                 "#EXTINF:-1 group-title=\"Series\" tvg-logo=\"http://img/show.jpg\",Show\n"
                                 "http://srv/show/S02E01.mkv\n"
                                 "#EXTINF:-1 group-title=\"Series\",Show\n"
                                 "http://srv/show/S01E02.mkv\n"
                                 "#EXTINF:-1 group-title=\"Series\",Show\n"
                                 "http://srv/show/S01E01.mkv\n"
                                 "#EXTINF:-1 group-title=\"Movies\",Film\n"
                                 "http://srv/get?name=Film.720p.700MB.mkv\n"
                                 "#EXTINF:-1 group-title=\"Recordings\",CNN - News - 05-01-2024\n"
                                 "http://srv/rec/1.ts\n";

// Recordings of two channels, with the show "News" on both; "Catchup" is selected at load, which
// also hides the special event.
const QByteArray catchupPlaylist = "#EXTM3U\n"
                                   "#EXTINF:-1 group-title=\"Catchup\" tvg-logo=\"http://img/cnn-news.jpg\",CNN - News - 05-01-2024\n"
                                   "http://srv/cnn/a.ts\n"
                                   "#EXTINF:-1 group-title=\"Catchup\",CNN - Sport - 06-01-2024\n"
                                   "http://srv/cnn/b.ts\n"
                                   "#EXTINF:-1 group-title=\"Catchup\",BBC - News - 04-01-2024\n"
                                   "http://srv/bbc/c.ts\n"
                                   "#EXTINF:-1 group-title=\"Catchup\",CNN - News - 07-01-2024\n"
                                   "http://srv/cnn/d.ts\n"
                                   "#EXTINF:-1 group-title=\"Catchup\",BBC - Film\n"
                                   "http://srv/bbc/f.ts\n"
                                   "#EXTINF:-1 group-title=\"Catchup\",Special Event - ESPN - Final\n"
                                   "http://srv/ev/1.ts\n";

// A live group "UK" whose BBC One entries share one guide channel. The first entry belongs to
// another group, so an entry's place in the UK list differs from its index in the playlist.
const QByteArray livePlaylist = "#EXTM3U\n"
                                "#EXTINF:-1 group-title=\"US\",News HD - UK\n"
                                "http://srv/us/1.ts\n"
                                "#EXTINF:-1 group-title=\"UK\" tvg-logo=\"http://img/news.png\",News HD - UK\n"
                                "http://srv/uk/1.ts\n"
                                "#EXTINF:-1 group-title=\"UK\",BBC One - UK\n"
                                "http://srv/uk/2.ts\n"
                                "#EXTINF:-1 group-title=\"UK\",BBC One HD - UK\n"
                                "http://srv/uk/3.ts\n"
                                "#EXTINF:-1 group-title=\"UK\",Local - UK\n"
                                "http://srv/uk/4.ts\n"
                                "#EXTINF:-1 group-title=\"UK\",BBC One - UK\n"
                                "http://srv/uk/5.ts\n";

// The keys are full channel names in lower case, with the " - UK" that the rows later leave out.
// Two names share bbc1.uk, and one of them occurs twice in the playlist, so three entries become
// one channel.
const QHash<QString, QString> liveGuideChannels{
    {u"news hd - uk"_s, u"news.uk"_s}, {u"bbc one - uk"_s, u"bbc1.uk"_s}, {u"bbc one hd - uk"_s, u"bbc1.uk"_s}};

// Names a playlist in the data tables; screenOf() then builds the screen for it, since a Screen
// holds a model and cannot be copied into a table.
enum class Fixture { Mixed, Catchup, Live };

// What the playlist screen holds for its list: the categorisation, the open cards, the favourite
// names and the rows model over them, checked by a model tester throughout.
struct Screen
{
    // The model gets the addresses of this member and the next two, and the tester gets that of
    // the model. They have to be declared in this order, so that what is pointed to is built first
    // and destroyed last.
    PlaylistCategorization categorization;
    ExpandedCards expanded;
    QSet<QString> favorites;
    PlaylistRowsModel model{{&categorization, &expanded, &favorites}};
    // Watches the model's signals and contents from the first list onwards. An inconsistent
    // insertion or removal makes the running test fail, even where the test itself compares only
    // the final rows.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Screen(const QByteArray &m3u, const QHash<QString, QString> &guideChannels = {})
    {
        categorization.setGuideChannelMap(guideChannels);
        // Setting the playlist may already select a group, as Catchup is in the catch-up fixture,
        // so show() comes last and hands over the list that belongs to that selection.
        categorization.setPlaylist(std::make_shared<PlaylistIndex>(VelmoService::parsePlaylist(m3u)));
        show();
    }

    void select(const QString &group)
    {
        // Selecting changes the categorisation alone; the model keeps its old rows until show()
        // passes the new list on.
        categorization._onGroupSelected(group);
        show();
    }

    // A new display list, as the screen hands it over: grouped by guide channel only in a live
    // channel group.
    void show()
    {
        // Stays empty outside a live channel group, which tells the model that nothing is to be
        // grouped by guide channel.
        std::vector<PlaylistCategorization::LiveRow> live;
        if (categorization._isLiveChannelGroup())
            live = categorization.liveRows();
        // The group's name goes along because the rows shorten channel names by it. No selection
        // is passed as an empty string, which shortens nothing.
        model.replace(categorization.displayList(), std::move(live), categorization.selectedGroup().value_or(QString()));
    }

    // Reads a row through data() and a role, the way a view does, so the tests see what a view
    // would be given.
    [[nodiscard]] QVariant at(int row, int role) const { return model.data(model.index(row), role); }
    [[nodiscard]] QString text(int row, int role) const { return at(row, role).toString(); }

    // "kind:title[badge]", without the parts that are empty.
    [[nodiscard]] QString describe(int row) const
    {
        // The kind is the one part that is written in any case. A divider has neither title nor
        // badge and comes out as plain "divider".
        QString out = text(row, PlaylistRowsModel::KindRole);
        if (const QString title = text(row, PlaylistRowsModel::TitleRole); !title.isEmpty())
            out += u':' + title;
        if (const QString badge = text(row, PlaylistRowsModel::BadgeRole); !badge.isEmpty())
            out += u'[' + badge + u']';
        return out;
    }
    [[nodiscard]] QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << describe(row);
        return out;
    }
    // "kind #{playlist index of the entry behind it} key={card key}", without the parts that are empty.
    [[nodiscard]] QStringList handles() const
    {
        // A row may have an entry, a key, both or neither. The card of a grouped channel has both,
        // as in "groupedChannelCard #2 key=bbc1.uk"; a season card has only a key, and a divider
        // has nothing.
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row) {
            QString line = text(row, PlaylistRowsModel::KindRole);
            if (const VelmoPlaylistItem item = model.itemAt(row); !item.isNull())
                line += u" #"_s + QString::number(item.index());
            if (const QString key = model.cardKey(row); !key.isEmpty())
                line += u" key="_s + key;
            out << line;
        }
        return out;
    }

    // Returns the set itself and not a copy, so that callers change what the model looks at. The
    // default serves the two kinds of channel card, catch-up and grouped, which share one set.
    // Call it with the kind of a card.
    QSet<QString> &openCardsOf(Kind kind)
    {
        switch (kind) {
        case Kind::SpecialEventCard: return expanded.specialEvents;
        case Kind::CatchupShowCard: return expanded.catchupShows;
        case Kind::SeasonCard: return expanded.seasons;
        default: return expanded.channels;
        }
    }
    // A tap on a card: its key in or out of its set, then the rows follow.
    void toggle(int row)
    {
        QSet<QString> &open = openCardsOf(model.kindAt(row));
        // The key is taken before the rows change, because afterwards the row number may belong to
        // something else.
        const QString key = model.cardKey(row);
        // remove() returns false when the key was not in the set, meaning that the card was
        // closed; only then is the key put in.
        if (!open.remove(key))
            open.insert(key);
        // The model sees the sets through pointers but is not told when they change. Without this
        // call the rows would stay as they were.
        model.expansionChanged();
    }
    void toggle(const QString &row)
    {
        // Finds the first row with this text. Where two rows read alike, such as the News cards of
        // two open channels, the other overload with a row number has to be used.
        const int index = int(rows().indexOf(row));
        if (index < 0)
            QFAIL(qPrintable(u"no row "_s + row));
        toggle(index);
    }
    void openAll()
    {
        // Opening a card can bring up further cards, so passes are repeated until one finds
        // nothing closed. In the catch-up fixture the first pass opens CNN and BBC, the second
        // opens News, Sport and Film, and the third ends the loop.
        for (bool opened = true; opened;) {
            opened = false;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString key = model.cardKey(row);
                if (!key.isEmpty() && !openCardsOf(model.kindAt(row)).contains(key)) {
                    // Only the set changes here. The rows follow after the inner loop, so row
                    // numbers and rowCount() hold for the whole pass.
                    openCardsOf(model.kindAt(row)).insert(key);
                    opened = true;
                }
            }
            model.expansionChanged();
        }
    }
};

// The screen is made on the heap and handed over by pointer because it must not move: its model
// points at its other members.
std::unique_ptr<Screen> screenOf(Fixture fixture)
{
    switch (fixture) {
    case Fixture::Mixed: return std::make_unique<Screen>(mixedPlaylist);
    case Fixture::Catchup: return std::make_unique<Screen>(catchupPlaylist);
    case Fixture::Live: {
        auto screen = std::make_unique<Screen>(livePlaylist, liveGuideChannels);
        // Guide channels are grouped only within a live channel group, so this fixture needs a
        // selection. The catch-up playlist brings its own, and the mixed one is shown without any.
        screen->select(u"UK"_s);
        return screen;
    }
    }
    // Each fixture returns from its own case above. One added without a case would end here and
    // give a null pointer.
    return {};
}

// Adds up the rows over several signals, for tests that fix how many rows change but not in how
// many blocks. rowsInserted and rowsRemoved both carry parent, first and last, so it serves for
// removals too. The last row is included: 2 to 3 is 3 - 2 + 1 = 2 rows.
int insertedCount(const QSignalSpy &spy)
{
    int n = 0;
    for (const QList<QVariant> &signal : spy)
        n += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    return n;
}

} // namespace

class TestPlaylistRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void specialEventsDividerTitlesAndSeasons()
    {
        Screen screen(mixedPlaylist);
        // DAZN stands before ESPN although ESPN comes first in the playlist. Below the divider the
        // cards follow their names, the two versions of Film share one card, and Show gets a card
        // for each season.
        QCOMPARE(screen.rows(), (QStringList{u"specialEventsHeader:Special Events[3]"_s, u"specialEventCard:DAZN"_s,
                                             u"specialEventCard:ESPN"_s, u"divider"_s,
                                             u"itemCard:CNN - News - 05-01-2024"_s, u"itemCard:Film"_s,
                                             u"seasonCard:Show[S01]"_s, u"seasonCard:Show[S02]"_s}));
        QCOMPARE(screen.text(6, PlaylistRowsModel::DetailRole), u"2 episodes"_s);
        // A season's poster is the logo of the first entry of the name, not of the season.
        QCOMPARE(screen.text(6, PlaylistRowsModel::LogoRole), u"http://img/show.jpg"_s);
        QCOMPARE(screen.text(7, PlaylistRowsModel::DetailRole), u"1 episodes"_s);

        // The key is written out here instead of being read from the model, which pins its form:
        // name, underscore, season.
        screen.expanded.seasons.insert(u"Show_S01"_s);
        screen.model.expansionChanged();
        // Episodes are ordered by number, not by place: the playlist has S01E02 before S01E01.
        QCOMPARE(screen.rows().mid(6), (QStringList{u"seasonCard:Show[S01]"_s, u"episodeRow:Show[01]"_s,
                                                    u"episodeRow:Show[02]"_s, u"seasonCard:Show[S02]"_s}));
        QVERIFY(screen.at(6, PlaylistRowsModel::ExpandedRole).toBool());
        // The card of S02 was row 7 and is now row 9, moved down by the two episode rows.
        QVERIFY(!screen.at(9, PlaylistRowsModel::ExpandedRole).toBool());

        // The assignment replaces the whole set, and the keys show the form used for events:
        // "special_" and the channel.
        screen.expanded.specialEvents = {u"special_DAZN"_s, u"special_ESPN"_s};
        screen.model.expansionChanged();
        QCOMPARE(screen.rows().mid(0, 7), (QStringList{u"specialEventsHeader:Special Events[3]"_s,
                                                       u"specialEventCard:DAZN"_s, u"specialEventRow:Fight Night"_s,
                                                       u"specialEventCard:ESPN"_s, u"specialEventRow:Final"_s,
                                                       u"specialEventRow:Semi"_s, u"divider"_s}));
        // The date at the end of "Fight Night 05-01-2024" leaves the title and appears here, read
        // as day-month-year. The event "Final" has no date and gets an empty subtitle.
        QCOMPARE(screen.text(2, PlaylistRowsModel::SubtitleRole), u"Jan 5, 2024"_s);
        QCOMPARE(screen.text(4, PlaylistRowsModel::SubtitleRole), QString());
        // Rows inside a card are one level deeper than the card.
        QCOMPARE(screen.at(2, PlaylistRowsModel::DepthRole).toInt(), 1);
    }

    void specialEventsThenRecordingsMakeCatchupCards()
    {
        Screen screen("#EXTM3U\n"
                      "#EXTINF:-1,Special Event - ESPN - Final\nhttp://srv/ev/1.ts\n"
                      "#EXTINF:-1,CNN - News - 05-01-2024\nhttp://srv/cnn/a.ts\n"
                      "#EXTINF:-1,Film\nhttp://srv/film.mkv\n");
        // No entry has a group here, so the catch-up form comes from the entries alone. The
        // special event in front is passed over, and the recording after it decides. Film is no
        // recording and becomes a channel under its own name.
        QCOMPARE(screen.rows(), (QStringList{u"specialEventsHeader:Special Events[1]"_s, u"specialEventCard:ESPN"_s,
                                             u"divider"_s, u"catchupChannelCard:CNN"_s, u"catchupChannelCard:Film"_s}));
    }

    void catchupChannelsShowsAndEpisodes()
    {
        Screen screen(catchupPlaylist);
        // CNN leads because its newest recording is from 7 January and that of BBC from 4 January.
        // The special event in this group gets no row.
        QCOMPARE(screen.rows(), (QStringList{u"catchupChannelCard:CNN"_s, u"catchupChannelCard:BBC"_s}));
        // For CNN the two shows are News with two recordings and Sport with one, which makes three
        // episodes. BBC has News and Film with one each.
        QCOMPARE(screen.text(0, PlaylistRowsModel::DetailRole), u"2 shows • 3 episodes"_s);
        QCOMPARE(screen.text(1, PlaylistRowsModel::DetailRole), u"2 shows • 2 episodes"_s);

        screen.toggle(0);
        QCOMPARE(screen.rows(), (QStringList{u"catchupChannelCard:CNN"_s, u"catchupShowCard:News"_s,
                                             u"catchupShowCard:Sport"_s, u"catchupChannelCard:BBC"_s}));
        QCOMPARE(screen.text(1, PlaylistRowsModel::DetailRole), u"2 Episodes"_s);
        QCOMPARE(screen.text(1, PlaylistRowsModel::SubtitleRole), u"CNN"_s);
        // Of the two News recordings on CNN the older one, entry 0, has the logo, and the newer
        // one has none. The card must therefore not simply take the logo of the episode it lists
        // first.
        QCOMPARE(screen.text(1, PlaylistRowsModel::LogoRole), u"http://img/cnn-news.jpg"_s);

        screen.toggle(u"catchupShowCard:News"_s);
        // The newest episode comes first. Its title is the date and its badge the day of the
        // month, since neither the names nor the URLs contain an episode number.
        QCOMPARE(screen.rows(), (QStringList{u"catchupChannelCard:CNN"_s, u"catchupShowCard:News"_s,
                                             u"catchupEpisodeRow:Jan 7, 2024[07]"_s,
                                             u"catchupEpisodeRow:Jan 5, 2024[05]"_s, u"catchupShowCard:Sport"_s,
                                             u"catchupChannelCard:BBC"_s}));
        // An episode lies in a show and the show in a channel, hence level two.
        QCOMPARE(screen.at(2, PlaylistRowsModel::DepthRole).toInt(), 2);

        // The other channel's show of the same title is open as soon as its channel is.
        screen.toggle(u"catchupChannelCard:BBC"_s);
        // Open shows are remembered by title alone, without the channel, so the key "News" put in
        // under CNN holds here as well. Film has another title and stays closed. The BBC card is
        // at row 5, after the CNN card, its two shows and the two open episodes.
        QCOMPARE(screen.rows().mid(5), (QStringList{u"catchupChannelCard:BBC"_s, u"catchupShowCard:News"_s,
                                                    u"catchupEpisodeRow:Jan 4, 2024[04]"_s,
                                                    u"catchupShowCard:Film"_s}));
        QVERIFY(screen.at(6, PlaylistRowsModel::ExpandedRole).toBool());
    }

    void liveGroupByGuideChannel()
    {
        Screen screen(livePlaylist, liveGuideChannels);
        screen.select(u"UK"_s);
        // Entries 2, 3 and 5 become one card at the place of the first of them, and the badge
        // counts them. News HD has a guide id too, but it is the only entry with it and stays a
        // plain row.
        QCOMPARE(screen.rows(), (QStringList{u"channelRow:News HD"_s, u"groupedChannelCard:BBC One[3]"_s,
                                             u"channelRow:Local"_s}));
        QCOMPARE(screen.text(0, PlaylistRowsModel::LogoRole), u"http://img/news.png"_s);

        screen.toggle(1);
        // Sources are numbered from 1 within their card and do not repeat the channel name,
        // although BBC One HD is among them.
        QCOMPARE(screen.rows(), (QStringList{u"channelRow:News HD"_s, u"groupedChannelCard:BBC One[3]"_s,
                                             u"sourceRow:Source 1[1]"_s, u"sourceRow:Source 2[2]"_s,
                                             u"sourceRow:Source 3[3]"_s, u"channelRow:Local"_s}));
        QVERIFY(screen.at(1, PlaylistRowsModel::ExpandedRole).toBool());

        // The same name in a group it does not end with keeps its full name.
        screen.select(u"US"_s);
        QCOMPARE(screen.rows(), (QStringList{u"channelRow:News HD - UK"_s}));
    }

    void displayedChannelName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in its group") << u"News HD - UK"_s << u"UK"_s << u"News HD"_s;
        QTest::newRow("in another group") << u"News HD - UK"_s << u"US"_s << u"News HD - UK"_s;
        // An empty group must leave the name alone. Taken as a suffix it would be a bare " - ",
        // and the dash in the middle would be lost.
        QTest::newRow("no group selected") << u"News HD - UK"_s << QString() << u"News HD - UK"_s;
        // " - UK" is removed twice, in the middle and at the end: "UK" + " News" gives "UK News".
        // The UK at the very start has no dash before it and stays.
        QTest::newRow("every occurrence") << u"UK - UK News - UK"_s << u"UK"_s << u"UK News"_s;
        QTest::newRow("only after a dash") << u"UK News"_s << u"UK"_s << u"UK News"_s;
    }
    void displayedChannelName()
    {
        QFETCH(QString, name);
        QFETCH(QString, group);
        QFETCH(QString, shown);
        // Calls the function directly, without a playlist or a model, since the result depends on
        // the two strings alone.
        QCOMPARE(PlaylistRows::displayedChannelName(name, group), shown);
    }

    void versionsLine_data()
    {
        QTest::addColumn<QByteArray>("m3u");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("versions");
        // A single version gives an empty text and not "1 versions available".
        QTest::newRow("one") << QByteArray("#EXTM3U\n#EXTINF:-1 group-title=\"Movies\",Film\nhttp://srv/a.mkv\n")
                             << QString() << QString();
        QTest::newRow("two") << QByteArray("#EXTM3U\n"
                                           "#EXTINF:-1 group-title=\"Movies\",Film\nhttp://srv/a.mkv\n"
                                           "#EXTINF:-1 group-title=\"Movies\",Film\nhttp://srv/b.mkv\n")
                             << QString() << u"2 versions available"_s;
        // Versions count over the whole playlist, not only what the selected group shows.
        QTest::newRow("one in another group") << QByteArray("#EXTM3U\n"
                                                            "#EXTINF:-1 group-title=\"Movies\",Film\nhttp://srv/a.mkv\n"
                                                            "#EXTINF:-1 group-title=\"VOD\",Film\nhttp://srv/b.mkv\n"
                                                            "#EXTINF:-1 group-title=\"Movies\",Film\nhttp://srv/c.mkv\n")
                                              << u"Movies"_s << u"3 versions available"_s;
    }
    void versionsLine()
    {
        QFETCH(QByteArray, m3u);
        QFETCH(QString, group);
        QFETCH(QString, versions);
        Screen screen(m3u);
        // An empty group column means that the selection made at load is kept, which is none for
        // these playlists.
        if (!group.isEmpty())
            screen.select(group);
        // However many versions there are, the list has one card, and the number appears only in
        // the text checked next.
        QCOMPARE(screen.rows(), QStringList{u"itemCard:Film"_s});
        QCOMPARE(screen.text(0, PlaylistRowsModel::VersionsTextRole), versions);
    }

    void itemCardQualityAndSize_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("size");
        // The name is not the first parameter of the query, so it has to be looked up by its key.
        // 720p is shown as HD.
        QTest::newRow("name parameter, not the host") << QByteArray("http://hd.srv/get?id=1&name=Film.720p.700MB.mkv")
                                                      << u"HD"_s << u"700MB"_s;
        // The parameter has to be decoded before it is read. Still encoded, the digits in front of
        // GB would be the 20 of "%20". The space between number and unit is left out of the text
        // shown.
        QTest::newRow("encoded name parameter") << QByteArray("http://srv/get?name=Film%20FHD%201.2%20GB.mkv")
                                                << u"FHD"_s << u"1.2GB"_s;
        // The first dot in "4K.2.1GB" separates two marks and the second is a decimal point, so
        // the size is 2.1GB and not 1GB.
        QTest::newRow("no name parameter: the URL") << QByteArray("http://srv/films/Film.4K.2.1GB.mp4") << u"4K"_s
                                                    << u"2.1GB"_s;
        // SD is the answer when no quality is found, while an unknown size stays empty.
        QTest::newRow("nothing to read") << QByteArray("http://srv/films/film.mp4") << u"SD"_s << QString();
    }
    void itemCardQualityAndSize()
    {
        QFETCH(QByteArray, url);
        QFETCH(QString, quality);
        QFETCH(QString, size);
        // The name is the same in each case, so a difference between the cards can come only from
        // the URL.
        Screen screen("#EXTM3U\n#EXTINF:-1,Film\n" + url + '\n');
        QCOMPARE(screen.rows(), QStringList{u"itemCard:Film"_s});
        QCOMPARE(screen.text(0, PlaylistRowsModel::QualityRole), quality);
        QCOMPARE(screen.text(0, PlaylistRowsModel::FileSizeRole), size);
    }

    void episodeRow_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("warning");
        // The title is the entry's name because the URL has no name parameter, and the badge keeps
        // the leading zero of E07.
        QTest::newRow("episode token") << QByteArray("http://srv/show/S01E07.mkv") << u"Show"_s << u"07"_s << u"SD"_s
                                       << QString() << QString();
        // With a name parameter the title is taken from there, extension included. The AVI ending
        // also gives a warning, which the mkv file above does not get.
        QTest::newRow("name parameter, avi")
            << QByteArray("http://srv/get?name=Show.S01E03.720p.350MB.avi") << u"Show.S01E03.720p.350MB.avi"_s
            << u"03"_s << u"HD"_s << u"350MB"_s << u"AVI"_s;
        // The folder S01 is enough to make this an episode of a season, but no number is found, so
        // the badge is a question mark. The ending is compared without regard to case and shown in
        // capitals.
        QTest::newRow("no episode token, wmv") << QByteArray("http://srv/show/S01/trailer.WMV") << u"Show"_s << u"?"_s
                                               << u"SD"_s << QString() << u"WMV"_s;
    }
    void episodeRow()
    {
        QFETCH(QByteArray, url);
        QFETCH(QString, title);
        QFETCH(QString, badge);
        QFETCH(QString, quality);
        QFETCH(QString, size);
        QFETCH(QString, warning);
        Screen screen("#EXTM3U\n#EXTINF:-1,Show\n" + url + '\n');
        // Even a single entry is put into a season card when its URL names a season, and its row
        // exists only while that card is open.
        screen.openAll();
        // The card is row 0 and the episode row 1, which the comparisons below rely on.
        QCOMPARE(screen.rows(), (QStringList{u"seasonCard:Show[S01]"_s, u"episodeRow:"_s + title + u'[' + badge + u']'}));
        QCOMPARE(screen.text(1, PlaylistRowsModel::QualityRole), quality);
        QCOMPARE(screen.text(1, PlaylistRowsModel::FileSizeRole), size);
        QCOMPARE(screen.text(1, PlaylistRowsModel::WarningRole), warning);
    }

    void catchupEpisodeBadge_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("badge");
        // The name says E04 and the URL E12, and the URL wins. Unlike the badge of a season's
        // episode, this one keeps the letter E.
        QTest::newRow("token of the URL first") << QByteArray("CNN - News E04 - 05-01-2024")
                                                << QByteArray("http://srv/cnn/E12.ts") << u"Jan 5, 2024"_s << u"E12"_s;
        QTest::newRow("then of the name") << QByteArray("CNN - News E04 - 05-01-2024") << QByteArray("http://srv/cnn/a.ts")
                                          << u"Jan 5, 2024"_s << u"E04"_s;
        // The date 05-01-2024 is 5 January, so the badge is "05", the day with its leading zero.
        QTest::newRow("then the day of the date") << QByteArray("CNN - News - 05-01-2024")
                                                  << QByteArray("http://srv/cnn/a.ts") << u"Jan 5, 2024"_s << u"05"_s;
        // Without a date the label is the full name of the entry, channel included, and there is
        // nothing left to put in the badge.
        QTest::newRow("none") << QByteArray("CNN - Film") << QByteArray("http://srv/cnn/a.ts") << u"CNN - Film"_s
                              << QString();
    }
    void catchupEpisodeBadge()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, url);
        QFETCH(QString, label);
        QFETCH(QString, badge);
        // The group Catchup is selected at load and puts even "CNN - Film", which has no date,
        // under a channel and a show.
        Screen screen("#EXTM3U\n#EXTINF:-1 group-title=\"Catchup\"," + name + '\n' + url + '\n');
        screen.openAll();
        // Once all is open there is one channel card, one show card and one episode row, so the
        // episode is row 2.
        QCOMPARE(screen.model.rowCount(), 3);
        QCOMPARE(screen.model.kindAt(2), Kind::CatchupEpisodeRow);
        QCOMPARE(screen.text(2, PlaylistRowsModel::TitleRole), label);
        QCOMPARE(screen.text(2, PlaylistRowsModel::BadgeRole), badge);
    }

    void specialEventCount_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("count");
        QTest::newRow("one") << 1 << u"1 special event"_s;
        QTest::newRow("three") << 3 << u"3 special events"_s;
    }
    void specialEventCount()
    {
        QFETCH(int, events);
        QFETCH(QString, count);
        QByteArray m3u("#EXTM3U\n");
        // The entries share one URL and differ only in their names, and still each of them counts
        // as an event.
        for (int i = 0; i < events; ++i)
            m3u += "#EXTINF:-1,Special Event - ESPN - Match " + QByteArray::number(i) + "\nhttp://srv/ev.ts\n";
        Screen screen(m3u);
        // Nothing but events is in the playlist, so no divider follows them. They all belong to
        // ESPN, which is why the header's badge and the card's text give the same number.
        QCOMPARE(screen.rows(), (QStringList{u"specialEventsHeader:Special Events[%1]"_s.arg(events),
                                             u"specialEventCard:ESPN"_s}));
        QCOMPARE(screen.text(1, PlaylistRowsModel::DetailRole), count);
    }

    void favouritesFollowTheNames()
    {
        Screen screen(livePlaylist, liveGuideChannels);
        screen.select(u"UK"_s);
        // The sources have rows only while their card is open, and their marks are to be compared
        // too.
        screen.openAll();
        const auto hearts = [&] {
            QList<bool> out;
            for (int row = 0; row < screen.model.rowCount(); ++row)
                out << screen.at(row, PlaylistRowsModel::FavoriteRole).toBool();
            return out;
        };
        // Six rows: News HD, the BBC One card, its three sources and Local.
        QCOMPARE(hearts(), QList<bool>(6, false));

        QSignalSpy changed(&screen.model, &QAbstractItemModel::dataChanged);
        // Favourites are kept under the full name from the playlist, not under the shortened "BBC
        // One" that the row shows.
        screen.favorites.insert(u"BBC One - UK"_s);
        // The model holds only a pointer to the set, so it has to be told of the change, as with
        // the open cards.
        screen.model.favoritesChanged();
        // One signal spans the list from the first row to the last, whichever rows the name
        // concerns, and names the role that changed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), screen.model.rowCount() - 1);
        QVERIFY(changed[0][2].value<QList<int>>().contains(PlaylistRowsModel::FavoriteRole));
        // News HD, the grouped BBC One card, its sources (BBC One, BBC One HD, BBC One), Local.
        QCOMPARE(hearts(), (QList<bool>{false, true, true, false, true, false}));

        screen.favorites.clear();
        screen.model.favoritesChanged();
        // The spy was not emptied in between, so the second signal makes two.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(hearts(), QList<bool>(6, false));
    }

    void openingAndClosingACardKeepsTheRowsAround_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QStringList>("openShows");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("contentRows");
        QTest::newRow("season") << Fixture::Mixed << QStringList() << u"seasonCard:Show[S01]"_s << 2;
        QTest::newRow("special events") << Fixture::Mixed << QStringList() << u"specialEventCard:ESPN"_s << 2;
        QTest::newRow("catch-up channel") << Fixture::Catchup << QStringList() << u"catchupChannelCard:CNN"_s << 2;
        // The open show lies in a channel that is still closed. Opening the channel brings its two
        // shows and the two News episodes at once, four rows in one block.
        QTest::newRow("catch-up channel with an open show")
            << Fixture::Catchup << QStringList{u"News"_s} << u"catchupChannelCard:CNN"_s << 4;
        QTest::newRow("grouped channel") << Fixture::Live << QStringList() << u"groupedChannelCard:BBC One[3]"_s << 3;
    }
    void openingAndClosingACardKeepsTheRowsAround()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QStringList, openShows);
        QFETCH(QString, card);
        QFETCH(int, contentRows);
        const std::unique_ptr<Screen> screen = screenOf(fixture);
        for (const QString &show : openShows)
            screen->expanded.catchupShows.insert(show);
        // Hands the list over again now that the sets are filled, so that the rows noted next
        // already take the open shows into account.
        screen->show();
        const QStringList closed = screen->rows();
        const int row = int(closed.indexOf(card));
        QVERIFY(row >= 0);

        // The spies start once the screen is ready, so they count only what the two taps cause.
        QSignalSpy inserted(&screen->model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&screen->model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&screen->model, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&screen->model, &QAbstractItemModel::layoutChanged);
        screen->toggle(row);
        QCOMPARE(inserted.size(), 1);
        // The content goes in as one block directly below the card. The last row of the signal is
        // included, so it is row + contentRows: for a card at row 6 with two episodes, rows 7 and
        // 8.
        QCOMPARE(inserted[0][1].toInt(), row + 1);
        QCOMPARE(inserted[0][2].toInt(), row + contentRows);
        QCOMPARE(removed.size(), 0);
        const QStringList opened = screen->rows();
        QCOMPARE(opened.size(), closed.size() + contentRows);
        // The first comparison covers the rows up to and including the card, and the second those
        // behind the new block, which have only moved down.
        QCOMPARE(opened.mid(0, row + 1), closed.mid(0, row + 1));
        QCOMPARE(opened.mid(row + 1 + contentRows), closed.mid(row + 1));
        QVERIFY(screen->at(row, PlaylistRowsModel::ExpandedRole).toBool());

        // Only this spy has to be emptied, because the one for removals was just found empty. The
        // card is still at the same row, since its content opened below it.
        inserted.clear();
        screen->toggle(row);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0][1].toInt(), row + 1);
        QCOMPARE(removed[0][2].toInt(), row + contentRows);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(screen->rows(), closed);
        QVERIFY(!screen->at(row, PlaylistRowsModel::ExpandedRole).toBool());
        // Checked once at the end for opening and closing together. After a reset a view would
        // have to build its rows anew, and its scroll position could be lost.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(layout.size(), 0);
    }

    // One show title open on two open channels: both get their episodes, and the rows between them
    // stay in place (they are neither removed nor inserted again).
    void sharedShowTitleOpensInPlaceOnBothChannels()
    {
        Screen screen(catchupPlaylist);
        screen.toggle(u"catchupChannelCard:CNN"_s);
        screen.toggle(u"catchupChannelCard:BBC"_s);
        const QStringList closed = screen.rows();
        QCOMPARE(closed, (QStringList{u"catchupChannelCard:CNN"_s, u"catchupShowCard:News"_s,
                                      u"catchupShowCard:Sport"_s, u"catchupChannelCard:BBC"_s,
                                      u"catchupShowCard:News"_s, u"catchupShowCard:Film"_s}));

        QSignalSpy inserted(&screen.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&screen.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&screen.model, &QAbstractItemModel::modelReset);
        // Row 1 is News under CNN. Its key is the title alone, so this one tap opens News under
        // BBC as well.
        screen.toggle(1);
        QCOMPARE(screen.rows(), (QStringList{u"catchupChannelCard:CNN"_s, u"catchupShowCard:News"_s,
                                             u"catchupEpisodeRow:Jan 7, 2024[07]"_s,
                                             u"catchupEpisodeRow:Jan 5, 2024[05]"_s, u"catchupShowCard:Sport"_s,
                                             u"catchupChannelCard:BBC"_s, u"catchupShowCard:News"_s,
                                             u"catchupEpisodeRow:Jan 4, 2024[04]"_s, u"catchupShowCard:Film"_s}));
        // Sport, the BBC card and its News card lie between the two places that open. Replacing
        // one large block would have removed them and put them back, which this rules out.
        QCOMPARE(removed.size(), 0);
        // Two episodes on CNN and one on BBC. The sum is compared because the places are apart and
        // the number of signals is left open.
        QCOMPARE(insertedCount(inserted), 3);

        inserted.clear();
        // The News card is still row 1, as the episodes were inserted below it, and the same tap
        // closes both channels' shows.
        screen.toggle(1);
        QCOMPARE(screen.rows(), closed);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(insertedCount(removed), 3);
        QCOMPARE(reset.size(), 0);
    }

    // A new display list (a keystroke, another group) changes the rows in place: those both lists
    // have are changed, the others removed or inserted at the end, and nothing is reset, so a view
    // keeps its cards.
    void aNewListChangesTheRowsInPlace()
    {
        Screen screen(mixedPlaylist);
        const QStringList all = screen.rows();
        QSignalSpy reset(&screen.model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&screen.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&screen.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&screen.model, &QAbstractItemModel::dataChanged);
        QSignalSpy replaced(&screen.model, &PlaylistRowsModel::replaced);

        // The search ignores case and leaves one card of the eight rows. The header, the event
        // cards and the divider go as well.
        screen.categorization._onSearchChanged(u"film"_s);
        screen.show();
        QCOMPARE(screen.rows(), QStringList{u"itemCard:Film"_s});
        QCOMPARE(removed.size(), 1);
        // Rows 1 to 7 leave in one block from the end. Row 0 stays and turns from the header of
        // the special events into the Film card, which is the single change reported.
        QCOMPARE(removed[0][1].toInt(), 1);
        QCOMPARE(removed[0][2].toInt(), all.size() - 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().row(), 0);

        // The spy for insertions is not emptied, so its single signal below also proves that the
        // search inserted nothing.
        changed.clear();
        screen.categorization._onSearchChanged(QString());
        screen.show();
        QCOMPARE(screen.rows(), all);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(inserted[0][2].toInt(), all.size() - 1);
        // Row 0 is changed back from the Film card to the header, while the seven rows behind it
        // are inserted.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(reset.size(), 0);
        // Sent once for each list handed over, so a listener can tell a new list from a card that
        // opened or closed.
        QCOMPARE(replaced.size(), 2);
    }

    void entriesAndKeysBehindRows_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QStringList>("handles");
        // The numbers are playlist indexes and not rows. Film has its first version, entry 3,
        // behind its card; the second, entry 7, has no row of its own. In S01 entry 6 comes before
        // entry 5, as its episode number is lower.
        QTest::newRow("mixed") << Fixture::Mixed
                               << QStringList{u"specialEventsHeader"_s,
                                              u"specialEventCard key=special_DAZN"_s,
                                              u"specialEventRow #1"_s,
                                              u"specialEventCard key=special_ESPN"_s,
                                              u"specialEventRow #0"_s,
                                              u"specialEventRow #2"_s,
                                              u"divider"_s,
                                              u"itemCard #8"_s,
                                              u"itemCard #3"_s,
                                              u"seasonCard key=Show_S01"_s,
                                              u"episodeRow #6"_s,
                                              u"episodeRow #5"_s,
                                              u"seasonCard key=Show_S02"_s,
                                              u"episodeRow #4"_s};
        // Both News cards have the same key, which is why they open and close together. Entry 5,
        // the special event, does not appear.
        QTest::newRow("catch-up") << Fixture::Catchup
                                  << QStringList{u"catchupChannelCard key=CNN"_s, u"catchupShowCard key=News"_s,
                                                 u"catchupEpisodeRow #3"_s,       u"catchupEpisodeRow #0"_s,
                                                 u"catchupShowCard key=Sport"_s,  u"catchupEpisodeRow #1"_s,
                                                 u"catchupChannelCard key=BBC"_s, u"catchupShowCard key=News"_s,
                                                 u"catchupEpisodeRow #2"_s,       u"catchupShowCard key=Film"_s,
                                                 u"catchupEpisodeRow #4"_s};
        // Entry 0 is in the group US, so the first row already stands for entry 1. The card shares
        // entry 2 with its first source and is the one row here that also has a key.
        QTest::newRow("live") << Fixture::Live
                              << QStringList{u"channelRow #1"_s,  u"groupedChannelCard #2 key=bbc1.uk"_s,
                                             u"sourceRow #2"_s,   u"sourceRow #3"_s,
                                             u"sourceRow #5"_s,   u"channelRow #4"_s};
    }
    void entriesAndKeysBehindRows()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QStringList, handles);
        const std::unique_ptr<Screen> screen = screenOf(fixture);
        // With every card open, one comparison reaches the rows of all levels.
        screen->openAll();
        QCOMPARE(screen->handles(), handles);
        // Rows that do not exist have neither.
        QVERIFY(screen->model.itemAt(-1).isNull());
        QVERIFY(screen->model.itemAt(screen->model.rowCount()).isNull());
        QVERIFY(screen->model.cardKey(screen->model.rowCount()).isEmpty());
    }
};

// Rows and their texts are tested through the model alone, without a view, so no GUI application
// is needed.
QTEST_GUILESS_MAIN(TestPlaylistRows)
#include "tst_playlist_rows.moc"
