// My Channels without its view, over a real preference file: the sections (empty groups, the
// ungrouped favourites, favourites under a group that is gone), the counts and their plurals,
// playing one version or choosing among several, moving, removing with "Undo", creating and
// deleting groups, a stored list with a damaged entry, and the lineup exported as a playlist and
// imported back.

#include "favourites/favorite_services.h"
#include "favourites/my_channels_screen.h"
#include "platform/preference_store.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Exercises My Channels through its public calls, signals, row model and notice, with no view and
// a fresh preference file per test. Most tests fill the stores, open the screen, act on a row
// found by its title, then compare the rows, the notice and what is stored. The stores must be
// filled first, because the screen reads them when it gets its services. This builder puts the
// name's length and the version number in each address: "Single" gives "6.0.1080p.1GB.mkv", and
// version 1 of "Several" gives "7.1.1080p.2GB.mkv" with index 10.
FavoriteChannel favorite(const QString &name, const std::optional<QString> &group, int versions = 1)
{
    FavoriteChannel made{name, u"https://logo.example/%1.png"_s.arg(name.length()), u"Live"_s, group,
                         QDateTime(QDate(2026, 12, 1), QTime(8, 30)), {}};
    for (int v = 0; v < versions; ++v)
        made.variants.append({u"http://tv.example/play?name=%1.%2.1080p.%3GB.mkv"_s.arg(name.length()).arg(v).arg(v + 1), v * 10});
    return made;
}

// The rows as the view shows them: "[Title: detail]" for a header (a "+" when open), "  Title"
// for a channel.
QStringList shown(MyChannelsRowsModel &rows)
{
    QStringList lines;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        const QString title = index.data(MyChannelsRowsModel::TitleRole).toString();
        if (index.data(MyChannelsRowsModel::IsHeaderRole).toBool())
            lines << u"[%1: %2]%3"_s.arg(title, index.data(MyChannelsRowsModel::DetailRole).toString(),
                                         index.data(MyChannelsRowsModel::ExpandedRole).toBool() ? u"+"_s : QString());
        else
            lines << u"  "_s + title;
    }
    return lines;
}

// The first row with this title, header or channel, or -1. Channels of a closed section have no
// rows, so open the section before looking for one. Rows move when the list changes, so look the
// number up again after each change.
int rowTitled(MyChannelsRowsModel &rows, const QString &title)
{
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.index(row).data(MyChannelsRowsModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

} // namespace

class TestMyChannelsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PreferenceStore> _preferences;
    std::unique_ptr<FavoriteServices> _services;
    // Uses _services through a plain pointer, so it has to go before them.
    std::unique_ptr<MyChannelsScreen> _screen;

    void openScreen()
    {
        _screen = std::make_unique<MyChannelsScreen>();
        // The screen is the tester's parent, so both go together. It is attached before the
        // services are set and therefore also watches the first load.
        new QAbstractItemModelTester(_screen->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest, _screen.get());
        _screen->setServices(_services.get());
        QVERIFY(!_screen->loading());
    }
    // Goes from the last row up, because opening a section inserts rows below its header and would
    // shift the headers still to come. It toggles, so it opens everything only when all sections
    // are closed, as they are on a new screen.
    void openAllSections()
    {
        for (int row = _screen->rows()->rowCount() - 1; row >= 0; --row)
            _screen->toggleSection(row);
    }
    // Read from the store each time, so it shows what was saved and not what the screen holds.
    [[nodiscard]] QList<FavoriteChannel> stored() const { return _services->favorites().loadFavorites(); }

private Q_SLOTS:
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferenceStore>(_dir->filePath(u"preferences.json"_s));
        _services = std::make_unique<FavoriteServices>(*_preferences);
    }
    // init() replaces the services for the next test, and the screen must not outlive the ones it
    // points to.
    void cleanup() { _screen.reset(); }

    // Each row gives favourites and groups, then the summary and the closed sections expected from
    // them. "Ungrouped" is a section but is never counted as a group.
    void sectionsAndCounts_data()
    {
        QTest::addColumn<QList<FavoriteChannel>>("favorites");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("singular") << QList{favorite(u"One"_s, u"News"_s)} << QStringList{u"News"_s}
                                  << u"1 favorite • 1 group"_s << QStringList{u"[News: 1 channel]"_s};
        // No group and an empty group name are the same thing here: both favourites are ungrouped.
        // Zero takes the plural.
        QTest::newRow("plural, no group") << QList{favorite(u"One"_s, {}), favorite(u"Two"_s, u""_s)} << QStringList{}
                                          << u"2 favorites • 0 groups"_s << QStringList{u"[Ungrouped: 2 channels]"_s};
        QTest::newRow("an empty group keeps its section")
            << QList{favorite(u"One"_s, {})} << QStringList{u"Kids"_s, u"News"_s} << u"1 favorite • 2 groups"_s
            << QStringList{u"[Kids: 0 channels]"_s, u"[News: 0 channels]"_s, u"[Ungrouped: 1 channel]"_s};
        // Filed under a group that is no longer listed: shown, under "Ungrouped".
        QTest::newRow("a group that is gone")
            << QList{favorite(u"One"_s, u"Gone"_s), favorite(u"Two"_s, u"News"_s)} << QStringList{u"News"_s}
            << u"2 favorites • 1 group"_s << QStringList{u"[News: 1 channel]"_s, u"[Ungrouped: 1 channel]"_s};
        // "Ungrouped" appears only when it has something to hold, unlike a listed group, which
        // shows even with 0 channels.
        QTest::newRow("groups without favourites") << QList<FavoriteChannel>{} << QStringList{u"News"_s}
                                                   << u"0 favorites • 1 group"_s << QStringList{u"[News: 0 channels]"_s};
    }
    void sectionsAndCounts()
    {
        QFETCH(QList<FavoriteChannel>, favorites);
        QFETCH(QStringList, groups);
        QFETCH(QString, summary);
        QFETCH(QStringList, rows);
        _services->favorites().saveFavorites(favorites);
        _services->groups().saveGroups(groups);
        // After both saves, since the screen loads while it opens.
        openScreen();
        QCOMPARE(_screen->summary(), summary);
        QCOMPARE(_screen->favoriteCount(), favorites.size());
        QCOMPARE(shown(*_screen->rows()), rows);
    }

    void sectionsOpenAndCloseAcrossReloads()
    {
        _services->favorites().saveFavorites({favorite(u"A"_s, u"News"_s), favorite(u"B"_s, {}), favorite(u"C"_s, u"News"_s)});
        _services->groups().saveGroups({u"News"_s, u"Sport"_s});
        openScreen();
        // Row 0 is the News header. A and C appear under it in stored order, although B lies
        // between them in the list.
        _screen->toggleSection(0);
        QCOMPARE(shown(*_screen->rows()),
                 (QStringList{u"[News: 2 channels]+"_s, u"  A"_s, u"  C"_s, u"[Sport: 0 channels]"_s,
                              u"[Ungrouped: 1 channel]"_s}));
        _screen->refresh();
        // A reload must not close a section the user has opened. value() gives an empty text when
        // the row is missing, so the comparison fails instead of reading past the end.
        QCOMPARE(shown(*_screen->rows()).value(1), u"  A"_s);
        _screen->toggleSection(0);
        QCOMPARE(shown(*_screen->rows()),
                 (QStringList{u"[News: 2 channels]"_s, u"[Sport: 0 channels]"_s, u"[Ungrouped: 1 channel]"_s}));
    }

    void playsOneVersionOrOffersThemAll()
    {
        // One favourite with a single address and one with three, the two ways play() can go.
        _services->favorites().saveFavorites({favorite(u"Single"_s, {}), favorite(u"Several"_s, {}, 3)});
        openScreen();
        openAllSections();
        QSignalSpy play(_screen.get(), &MyChannelsScreen::playRequested);
        QSignalSpy sheet(_screen.get(), &MyChannelsScreen::versionPickerRequested);
        MyChannelsRowsModel &rows = *_screen->rows();

        _screen->play(rowTitled(rows, u"Single"_s));
        // With one version there is nothing to choose, so it plays at once and the picker is not
        // asked for.
        QCOMPARE(sheet.size(), 0);
        QCOMPARE(play.size(), 1);
        QCOMPARE(play.at(0), (QVariantList{u"Single"_s, u"https://logo.example/6.png"_s,
                                           u"http://tv.example/play?name=6.0.1080p.1GB.mkv"_s}));

        const int several = rowTitled(rows, u"Several"_s);
        QCOMPARE(rows.index(several).data(MyChannelsRowsModel::DetailRole).toString(), u"3 versions"_s);
        _screen->play(several);
        QCOMPARE(sheet.size(), 1);
        // Still the one from "Single": with several versions play() fills versions() and asks for
        // the picker, and nothing plays until a choice is made.
        QCOMPARE(play.size(), 1);
        QCOMPARE(_screen->versions().size(), 3);
        const QVariantMap second = _screen->versions().at(1).toMap();
        // Taken from the address: 1080p reads as FHD, and 2GB completes the title. The path is
        // only "/play", so the file name comes from the query's name value.
        QCOMPARE(second.value(u"quality"_s).toString(), u"FHD"_s);
        QCOMPARE(second.value(u"title"_s).toString(), u"FHD - 2GB"_s);
        QCOMPARE(second.value(u"fileName"_s).toString(), u"7.1.1080p.2GB.mkv"_s);
        // The number counts within versions(), which the last play() of "Several" filled; it is
        // not a row of the list.
        _screen->playVersion(1);
        QCOMPARE(play.size(), 2);
        QCOMPARE(play.at(1).at(2).toString(), u"http://tv.example/play?name=7.1.1080p.2GB.mkv"_s);
    }

    void movesBetweenGroups()
    {
        // A names a group that is not in the saved list, while B names one that is.
        _services->favorites().saveFavorites({favorite(u"A"_s, u"Gone"_s), favorite(u"B"_s, u"News"_s)});
        _services->groups().saveGroups({u"News"_s, u"Sport"_s});
        openScreen();
        openAllSections();
        MyChannelsRowsModel &rows = *_screen->rows();
        QSignalSpy sheet(_screen.get(), &MyChannelsScreen::moveSheetRequested);

        // Under a group that is gone, the favourite counts as ungrouped.
        _screen->requestMove(rowTitled(rows, u"A"_s));
        QCOMPARE(sheet.size(), 1);
        QCOMPARE(_screen->moveTitle(), u"A"_s);
        // "Ungrouped" always leads, so the listed groups start at 1. Exactly one choice is
        // current, and for A it is the first.
        QCOMPARE(_screen->moveChoices(),
                 (QVariantList{QVariantMap{{u"label"_s, u"Ungrouped"_s}, {u"current"_s, true}},
                               QVariantMap{{u"label"_s, u"News"_s}, {u"current"_s, false}},
                               QVariantMap{{u"label"_s, u"Sport"_s}, {u"current"_s, false}}}));
        // Choice 2 is Sport, after Ungrouped at 0 and News at 1.
        _screen->moveTo(2);
        QCOMPARE(_screen->notice()->text(), u"A moved to Sport"_s);
        QCOMPARE(stored().constFirst().userGroup, std::optional<QString>(u"Sport"_s));
        // Sport was opened while still empty and stays open. "Ungrouped" has lost its only
        // channel, so its section is gone.
        QCOMPARE(shown(rows), (QStringList{u"[News: 1 channel]+"_s, u"  B"_s, u"[Sport: 1 channel]+"_s, u"  A"_s}));

        _screen->requestMove(rowTitled(rows, u"B"_s));
        QVERIFY(_screen->moveChoices().at(1).toMap().value(u"current"_s).toBool());
        _screen->moveTo(0);
        QCOMPARE(_screen->notice()->text(), u"B moved to Ungrouped"_s);
        // Moving to "Ungrouped" stores no group at all, not an empty name. B is still second, as a
        // move does not reorder the favourites.
        QCOMPARE(stored().at(1).userGroup, std::nullopt);
    }

    void removesAndUndoes()
    {
        _services->favorites().saveFavorites({favorite(u"A"_s, u"News"_s, 2), favorite(u"B"_s, {})});
        _services->groups().saveGroups({u"News"_s});
        openScreen();
        openAllSections();
        // Kept to compare with after the undo. A has two versions, so losing one of its addresses
        // would be seen.
        const QList<FavoriteChannel> before = stored();

        _screen->remove(rowTitled(*_screen->rows(), u"A"_s));
        QCOMPARE(_screen->notice()->text(), u"A removed from favorites"_s);
        QCOMPARE(_screen->notice()->actionLabel(), u"Undo"_s);
        // The group is still counted although its only channel has gone.
        QCOMPARE(_screen->summary(), u"1 favorite • 1 group"_s);
        QCOMPARE(stored().size(), 1);

        // Runs the notice's action, here "Undo", as a press on its button would.
        _screen->notice()->act();
        // Back at the end of the list, with its group, addresses and time of adding.
        const QList<FavoriteChannel> after = stored();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.at(1).name, u"A"_s);
        QCOMPARE(after.at(1).userGroup, std::optional<QString>(u"News"_s));
        QCOMPARE(after.at(1).variants, before.at(0).variants);
        // Undo has to restore the old time; adding A as a new favourite would give it the current
        // one.
        QCOMPARE(after.at(1).addedAt, before.at(0).addedAt);
        QCOMPARE(shown(*_screen->rows()),
                 (QStringList{u"[News: 1 channel]+"_s, u"  A"_s, u"[Ungrouped: 1 channel]+"_s, u"  B"_s}));
    }

    void createsAndDeletesGroups()
    {
        _services->favorites().saveFavorites({favorite(u"A"_s, u"News"_s), favorite(u"B"_s, u"News"_s)});
        _services->groups().saveGroups({u"News"_s});
        openScreen();

        // The spaces around the name are dropped before it is stored and before the notice quotes
        // it.
        _screen->createGroup(u"  sport  "_s);
        QCOMPARE(_screen->notice()->text(), u"Group \"sport\" created"_s);
        _screen->createGroup(u"Kids"_s);
        // Sorted by character code, so "sport" with its small letter follows both capitals.
        QCOMPARE(_services->groups().loadGroups(), (QStringList{u"Kids"_s, u"News"_s, u"sport"_s}));
        // Emptied first, so that silence after a blank name can be told from the message about
        // "Kids".
        _screen->notice()->dismiss();
        _screen->createGroup(u"   "_s);
        QCOMPARE(_screen->notice()->text(), QString());
        QCOMPARE(_services->groups().loadGroups().size(), 3);

        QSignalSpy ask(_screen.get(), &MyChannelsScreen::deleteGroupRequested);
        // Only asks: the signal carries what deleteGroup() needs and the question to show. The
        // group stays until deleteGroup() is called with the first of these.
        _screen->requestDeleteGroup(rowTitled(*_screen->rows(), u"News"_s));
        QCOMPARE(ask.size(), 1);
        QCOMPARE(ask.at(0).at(1).toString(),
                 u"Are you sure you want to delete \"News\"? Channels in this group will be moved to Ungrouped."_s);
        _screen->deleteGroup(ask.at(0).at(0).toString());
        QCOMPARE(_screen->notice()->text(), u"Group \"News\" deleted"_s);
        QCOMPARE(_services->groups().loadGroups(), (QStringList{u"Kids"_s, u"sport"_s}));
        // A and B outlive their group and are now counted under "Ungrouped", which did not exist
        // before.
        QCOMPARE(shown(*_screen->rows()),
                 (QStringList{u"[Kids: 0 channels]"_s, u"[sport: 0 channels]"_s, u"[Ungrouped: 2 channels]"_s}));
        // The ungrouped section has no delete button, and asks nothing.
        _screen->requestDeleteGroup(2);
        // Still the one request made for "News".
        QCOMPARE(ask.size(), 1);
    }

    void aDamagedEntryLeavesTheRestAndIsToldOnce()
    {
        // Written as raw text, with the damaged entry between two good ones so that reading has to
        // carry on past it. Its variant is a number instead of an object.
        _preferences->setString(QString::fromLatin1(FavoriteChannelsStore::key),
                                u"[%1,{\"name\":\"Bad\",\"variants\":[7]},%2]"_s.arg(favorite(u"A"_s, {}).toJsonText(),
                                                                                   favorite(u"B"_s, {}).toJsonText()));
        openScreen();
        // Only entries that could be read are counted.
        QCOMPARE(_screen->summary(), u"2 favorites • 0 groups"_s);
        QCOMPARE(_screen->notice()->text(), u"Some favorite channels could not be read; they are kept aside"_s);
        _screen->notice()->dismiss();
        // Reads the same damaged value once more, but must not report it a second time.
        _screen->refresh();
        QCOMPARE(_screen->notice()->text(), QString());
        // A change keeps the entry that could not be read.
        _screen->createGroup(u"News"_s);
        openAllSections();
        _screen->remove(rowTitled(*_screen->rows(), u"A"_s));
        QCOMPARE(_screen->summary(), u"1 favorite • 1 group"_s);
        // Removing A rewrites the stored list, and the damaged entry has to be written back with
        // the rest.
        QVERIFY(_preferences->getString(QString::fromLatin1(FavoriteChannelsStore::key))->contains(u"\"Bad\""_s));
    }

    // The lineup leaves as a playlist (every version its own entry, the user's group as its group)
    // and comes back whole into an empty store; a second import adds nothing.
    void exportsAndImportsTheLineup()
    {
        // Quotes and an ampersand in the name, the group and the logo address, since a playlist
        // puts its attribute values between quotes.
        FavoriteChannel quoted = favorite(u"Kids \"Max\""_s, u"Fun & \"Games\""_s, 1);
        quoted.logoUrl = u"https://logo.example/a\"b.png"_s;
        const QList<FavoriteChannel> lineup{favorite(u"News HD"_s, u"News"_s, 2), favorite(u"Film"_s, {}, 3), quoted};
        _services->favorites().saveFavorites(lineup);
        _services->groups().saveGroups({u"News"_s, u"Fun & \"Games\""_s});
        openScreen();
        // Has no extension; the export adds ".m3u", and the notice names the file as written.
        const QString path = _dir->filePath(u"lineup"_s);
        _screen->exportPlaylist(QUrl::fromLocalFile(path));
        QCOMPARE(_screen->notice()->text(), u"Exported 3 channels to lineup.m3u"_s);
        QFile file(path + u".m3u"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("#EXTM3U\n"));
        // One entry for each version: 2 for "News HD", 3 for "Film" and 1 for the quoted one.
        QCOMPARE(text.count("#EXTINF"), 6);
        // The group and logo are attributes, and the name follows the comma. "News HD" has seven
        // characters, hence the 7 in both addresses.
        QVERIFY(text.contains("#EXTINF:-1 tvg-logo=\"https://logo.example/7.png\" group-title=\"News\",News HD\n"
                              "http://tv.example/play?name=7.0.1080p.1GB.mkv\n"));

        QTemporaryDir elsewhere;
        PreferenceStore otherPreferences(elsewhere.filePath(u"preferences.json"_s));
        FavoriteServices other(otherPreferences);
        // The second store already has "Film", in another group and with one version instead of
        // three, so a merge or an overwrite would show.
        other.favorites().saveFavorites({favorite(u"Film"_s, u"Mine"_s)});
        MyChannelsScreen importing;
        importing.setServices(&other);
        // Counted, not waited for: a file read before the screen awaits it finishes at once.
        QSignalSpy finished(&importing, &MyChannelsScreen::importFinished);
        importing.importPlaylist(QUrl::fromLocalFile(path + u".m3u"_s));
        QTRY_COMPARE(finished.size(), 1);
        // Counts channels, not entries: the six entries make three channels, of which "Film" was
        // there before.
        QCOMPARE(importing.notice()->text(), u"Imported 2 channels (1 already in favorites)"_s);
        const QList<FavoriteChannel> imported = other.favorites().loadFavorites();
        // The favourite already stored keeps the first place, and the new ones follow in the order
        // of the playlist.
        QCOMPARE(imported.size(), 3);
        QCOMPARE(imported.at(0).userGroup, std::optional<QString>(u"Mine"_s)); // kept as it was
        QCOMPARE(imported.at(1).name, u"News HD"_s);
        QCOMPARE(imported.at(1).userGroup, std::optional<QString>(u"News"_s));
        QCOMPARE(imported.at(1).logoUrl, lineup.at(0).logoUrl);
        // The two entries named "News HD" become one favourite again with both its addresses, in
        // their old order.
        QCOMPARE(imported.at(1).variants.size(), 2);
        QCOMPARE(imported.at(1).variants.at(1).streamUrl, lineup.at(0).variants.at(1).streamUrl);
        // The name stands outside the quoted attributes, so its double quotes come back unchanged.
        QCOMPARE(imported.at(2).name, quoted.name);
        QCOMPARE(imported.at(2).logoUrl, u"https://logo.example/a%22b.png"_s); // the same address
        // Double quotes would end the attribute early, so the group comes back with single ones;
        // the ampersand is unaffected.
        QCOMPARE(imported.at(2).userGroup, std::optional<QString>(u"Fun & 'Games'"_s));
        // The import creates the groups of the channels it adds. "Mine" is missing because it was
        // only named by a favourite and never saved as a group.
        QCOMPARE(other.groups().loadGroups(), (QStringList{u"Fun & 'Games'"_s, u"News"_s}));

        importing.importPlaylist(QUrl::fromLocalFile(path + u".m3u"_s));
        QTRY_COMPARE(finished.size(), 2);
        // All three names are known by now, so the import still finishes and reports, but adds
        // nothing.
        QCOMPARE(importing.notice()->text(), u"Imported 0 channels (3 already in favorites)"_s);
        QCOMPARE(other.favorites().loadFavorites().size(), 3);
    }

    void aFileThatIsNoPlaylistChangesNothing()
    {
        _services->favorites().saveFavorites({favorite(u"A"_s, {})});
        openScreen();
        const QString path = _dir->filePath(u"picture.m3u"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The start of a PNG image under a playlist's name: the content has to decide, not the
        // extension.
        file.write("\x89PNG\r\n\x1a\n not a playlist");
        // Writes out what is still buffered, so the import reads the whole file.
        file.close();
        QSignalSpy finished(_screen.get(), &MyChannelsScreen::importFinished);
        _screen->importPlaylist(QUrl::fromLocalFile(path));
        // The signal also comes when an import fails, so one wait serves both outcomes.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY2(_screen->notice()->text().startsWith(u"Could not import picture.m3u: "_s),
                 qPrintable(_screen->notice()->text()));
        _screen->importPlaylist(QUrl::fromLocalFile(_dir->filePath(u"missing.m3u"_s)));
        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(_screen->notice()->text().startsWith(u"Could not import missing.m3u: "_s));
        // Neither failed import touched the favourite that was there.
        QCOMPARE(stored().size(), 1);

        // The folders do not exist and the export does not create them. It reports at once, so
        // there is nothing to wait for.
        _screen->exportPlaylist(QUrl::fromLocalFile(_dir->filePath(u"no/such/folder/out.m3u"_s)));
        QVERIFY(_screen->notice()->text().startsWith(u"Could not export to out.m3u: "_s));
    }
};

// Imports finish through the event loop, but no window is shown, so a core application is enough.
QTEST_GUILESS_MAIN(TestMyChannelsScreen)
#include "tst_my_channels_screen.moc"
