// The home screen's logic without its view: turning what the user typed into a playlist address,
// the add card's steps, saving and opening playlists (a portal password never reaching the
// preference file), renaming and deleting, the agreement check and the "Continue Watching" row
// following the watch history. Runs on the real preference file and credential store (the test
// command provides a D-Bus session with an unlocked keyring).

#include "blocking_wait.h"
#include "browse_services.h"
#include "credential_store.h"
#include "download_services.h"
#include "favorite_services.h"
#include "watchlist_services.h"
#include "guide_services.h"
#include "preference_store.h"
#include "settings.h"
#include "velmo_home_screen.h"
#include "velmo_watch_history_service.h"
#include "wake_lock.h"

#include <QNetworkAccessManager>
#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The portal base every expected address below is built from. It ends in the reserved top-level
// domain "test", so no real host answers under it, and the tests here only compare addresses
// instead of loading them.
const QString portal = u"https://portal.test"_s;

// One "address=name" string per playlist, in list order, so a single QCOMPARE checks addresses,
// names, order and count together.
QStringList describe(const QList<SavedPlaylist> &playlists)
{
    QStringList out;
    for (const SavedPlaylist &p : playlists)
        out << p.url + u'=' + p.name;
    return out;
}

// Reads the raw bytes, so a check sees what is really on disk and not what a store object returns.
// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A function, so that the const member _settings can be initialised where it is declared with one
// field changed and the rest at their defaults.
Settings portalSettings()
{
    Settings settings;
    settings.portalHttpsBase = portal;
    return settings;
}

// Fills in the card's two steps and saves; returns the (address, name) the screen asked to open.
QStringList addThroughCard(VelmoHomeScreen &home, const QString &input, const QString &name = {})
{
    // Set up before the card is touched, because the screen may emit the signal inside the second
    // Next.
    QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
    // Expects a closed card: on an open one this call would close it and empty both texts.
    home._toggleAddPlaylistCard();
    home.setUrlText(input);
    home._handlePlaylistFlowNext();
    home.setNameText(name);
    home._handlePlaylistFlowNext();
    // wait() only counts emissions that come after it starts, so it is called only when nothing
    // was recorded yet. Without the first check, a signal emitted inside Next would cost ten
    // seconds and then look like a failure. A time-out gives an empty list.
    if (opened.isEmpty() && !opened.wait(10000))
        return {};
    return {opened.at(0).at(0).toString(), opened.at(0).at(1).toString()};
}

} // namespace

// The members are built in the order of their declaration and destroyed in reverse, and the later
// ones are given the earlier ones, so the order must stay. _dataDir comes first because several
// paths are taken from it. One set of services serves the whole run, while each test makes its own
// screen. What init() does not reset, such as the agreement and the dismissed hero, carries over
// from one test function to the next.
class TestVelmoHomeScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    const Settings _settings = portalSettings();
    // Lies in the temporary folder, so the run starts with no preferences and leaves the user's
    // own file alone.
    PreferenceStore _preferences{_dataDir.filePath(u"preferences.json"_s)};
    // Its own entries in the user's credential store, kept apart by the data folder.
    CredentialStore _credentials{u"Velmo Player"_s, _dataDir.path()};
    QNetworkAccessManager _network;
    WatchHistoryService _history{_preferences};
    WakeLock _wakeLock;
    // Has to stand before the guide and browse services, which take its transfers() and manager()
    // in their constructors.
    DownloadServices _downloads{{_dataDir.filePath(u"Documents"_s), {}}, _preferences, _wakeLock, nullptr};
    GuideServices _guide{_settings, _network, _preferences, _credentials, _downloads.transfers(), _dataDir.filePath(u"Documents"_s)};
    FavoriteServices _favorites{_preferences};
    WatchlistServices _watchlist{_settings, _network, _preferences};
    // Comes last because it is given nearly everything above it, and so it is also the first to be
    // destroyed.
    BrowseServices _services{_settings, _network, _preferences, _credentials, _history, _downloads.manager(), _guide,
                             _favorites, _watchlist};

private Q_SLOTS:
    // Qt Test runs this once before the tests; when it fails, the test functions are skipped, so a
    // missing keyring gives one clear message instead of many unrelated failures.
    void initTestCase()
    {
        // The read stands left of &&, so isPersistent() is asked only after the store has answered
        // once. The token must be absent because the entries are kept apart by a folder that is
        // new in each run.
        QVERIFY2(blockingWait(_credentials.readPassword(u"portal_sync_token"_s)) == std::nullopt
                     && _credentials.isPersistent(),
                 "these tests need a Secret Service; run them through the project's test command");
    }

    // Runs before each test function and before each row of a data-driven one, so the rows of
    // submitSavesAndOpens can each expect exactly one saved playlist.
    void init()
    {
        _services.playlists().savePlaylists({});
        _history.clearAll();
        // Waited for, so that a sign-in left by the test before is gone when the next one looks
        // for it.
        blockingWait(_services.appPreferences().clearDisplayConfig());
    }

    // An empty "user" column means that no credentials are expected. The rows fix the rule:
    // exactly one slash with text on both sides, after trimming the outer spaces. " demo/secret "
    // gives "demo" and "secret"; "a/b/c" and the web address have too many slashes, "abc123" has
    // none.
    void extractCredentials_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("user and password") << u" demo/secret "_s << u"demo"_s << u"secret"_s;
        QTest::newRow("words around the slash") << u"my name/pass word"_s << u"my name"_s << u"pass word"_s;
        QTest::newRow("three parts") << u"a/b/c"_s << QString() << QString();
        QTest::newRow("empty password") << u"demo/"_s << QString() << QString();
        QTest::newRow("empty user") << u"/secret"_s << QString() << QString();
        QTest::newRow("url") << u"http://host/a"_s << QString() << QString();
        QTest::newRow("code") << u"abc123"_s << QString() << QString();
    }
    void extractCredentials()
    {
        QFETCH(QString, input);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const auto credentials = VelmoHomeScreen::_extractCredentials(input);
        // Presence is compared first. If it is wrong the function returns here, so the block below
        // runs only for rows that expect a user and a password.
        QCOMPARE(credentials.has_value(), !user.isEmpty());
        if (credentials) {
            QCOMPARE(credentials->userName, user);
            QCOMPARE(credentials->password, password);
        }
    }

    // The rows fix how typed text is sorted. Web and file addresses pass, a full path becomes a
    // file address, and text with a slash goes under the portal's /u/ however many words it has.
    // Without a slash, one or two words go there too, but three stay as typed.
    void processInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("address");
        QTest::newRow("http url unchanged") << u" http://host/list.m3u "_s << u"http://host/list.m3u"_s;
        // Only the outer white space is trimmed; the space inside the address stays and is not
        // escaped.
        QTest::newRow("https url unchanged") << u"https://host/x y"_s << u"https://host/x y"_s;
        QTest::newRow("one-word code") << u"abc123"_s << portal + u"/u/abc123"_s;
        QTest::newRow("two-word code") << u"abc 123"_s << portal + u"/u/abc 123"_s;
        QTest::newRow("three words: a code as typed") << u"one two three"_s << u"one two three"_s;
        // The password is still in the address at this point. The placeholder takes its place only
        // in the saved playlist, see userAndPasswordSignInWithoutStoringThePassword().
        QTest::newRow("user and password") << u"demo/secret"_s << portal + u"/u/demo/secret"_s;
        QTest::newRow("three parts, not escaped") << u"a/b/c d"_s << portal + u"/u/a/b/c d"_s;
        QTest::newRow("words with a slash") << u"a b c/d"_s << portal + u"/u/a b c/d"_s;
        // The path has to be escaped: a bare # would start the fragment of the address, and the
        // file name would end at "a". So the space becomes %20 and # becomes %23.
        QTest::newRow("a full path is a local file") << u"/srv/my lists/a#1.m3u"_s << u"file:///srv/my%20lists/a%231.m3u"_s;
        QTest::newRow("file url unchanged") << u"file:///srv/a.m3u"_s << u"file:///srv/a.m3u"_s;
    }
    void processInput()
    {
        QFETCH(QString, input);
        QFETCH(QString, address);
        VelmoHomeScreen home;
        // Unlike the static _extractCredentials(), this call needs the services, since the
        // expected addresses begin with the portal base from their settings.
        home.setServices(&_services);
        QCOMPARE(home._processInput(input), address);
    }

    // Walks the card through step 0 (the address) and step 1 (the name), forwards and back, and
    // closes it both ways. Nothing is submitted on the way, so the list of playlists must still be
    // empty at the end.
    void addCardStepsAndErrors()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        QVERIFY(!home.addCardOpen());
        home._toggleAddPlaylistCard();
        QVERIFY(home.addCardOpen());
        QCOMPARE(home.addStep(), 0);

        // Spaces alone count as no input: the error shows and the card stays on step 0.
        home.setUrlText(u"   "_s);
        home._handlePlaylistFlowNext();
        QCOMPARE(home.inputError(), u"Please enter your playlist"_s);
        QCOMPARE(home.addStep(), 0);

        home.setUrlText(u"abc"_s);
        home._handlePlaylistFlowNext();
        // A Next that succeeds also takes away the error of the failed one before it.
        QCOMPARE(home.inputError(), QString());
        QCOMPARE(home.addStep(), 1);
        home.setNameText(u"Mine"_s);
        home._handlePlaylistFlowBack();
        QCOMPARE(home.addStep(), 0);
        QCOMPARE(home.urlText(), u"abc"_s); // going back keeps both texts
        QCOMPARE(home.nameText(), u"Mine"_s);

        home._handlePlaylistFlowBack(); // Cancel at step 0 closes and empties
        QVERIFY(!home.addCardOpen());
        QCOMPARE(home.urlText(), QString());
        QCOMPARE(home.nameText(), QString());

        home._toggleAddPlaylistCard();
        home.setUrlText(u"abc"_s);
        home._toggleAddPlaylistCard(); // the plus button closes an open card the same way
        QVERIFY(!home.addCardOpen());
        QCOMPARE(home.urlText(), QString());
        QVERIFY(_services.playlists().loadPlaylists().isEmpty());
    }

    // The "saved" column has the form that describe() writes, "address=name". A typed name wins
    // and is trimmed. Without one, a web address is named by itself, a portal code or path by the
    // text as typed, and a local file by its file name without the extension.
    void submitSavesAndOpens_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saved");
        QTest::newRow("url with a typed name")
            << u"http://host/list.m3u"_s << u" Sports "_s << u"http://host/list.m3u"_s << u"http://host/list.m3u=Sports"_s;
        QTest::newRow("url named by itself")
            << u"http://host/list.m3u"_s << QString() << u"http://host/list.m3u"_s << u"http://host/list.m3u=http://host/list.m3u"_s;
        // The name is the typed "abc123", not the full portal address it was turned into.
        QTest::newRow("one-word code")
            << u"abc123"_s << QString() << portal + u"/u/abc123"_s << portal + u"/u/abc123=abc123"_s;
        QTest::newRow("three words stay a code")
            << u"one two three"_s << u"Mine"_s << u"one two three"_s << u"one two three=Mine"_s;
        // With two slashes this is not read as user and password, so the address is saved whole,
        // without a placeholder, and no sign-in is stored.
        QTest::newRow("three parts are no credentials")
            << u"a/b/c"_s << QString() << portal + u"/u/a/b/c"_s << portal + u"/u/a/b/c=a/b/c"_s;
        QTest::newRow("local file named after the file")
            << u"/srv/lists/Sport.m3u8"_s << QString() << u"file:///srv/lists/Sport.m3u8"_s
            << u"file:///srv/lists/Sport.m3u8=Sport"_s;
    }
    void submitSavesAndOpens()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        const QStringList request = addThroughCard(home, input, name);
        // value(0) gives an empty string when addThroughCard() timed out, so the comparison fails
        // with a message where at(0) would stop the program on an empty list.
        QCOMPARE(request.value(0), opened);
        QCOMPARE(describe(_services.playlists().loadPlaylists()), QStringList{saved});
        QCOMPARE(home.savedCount(), 1);
        QVERIFY(!home.addCardOpen());
        QCOMPARE(home.urlText(), QString());
        QCOMPARE(home.nameText(), QString());
        // None of the rows is a user with a password, so saving them must not create a portal
        // sign-in; init() cleared any earlier one.
        QVERIFY(!blockingWait(_services.appPreferences().loadDisplayConfig()).has_value());
    }

    // "Open file…": the chosen file fills the address and, unless one was typed, the name; the
    // card moves on to the name.
    void localFileFromTheDialog()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        home._toggleAddPlaylistCard();
        home.chooseLocalFile(QUrl(u"https://host/list.m3u"_s)); // only files of this computer
        QCOMPARE(home.urlText(), QString());
        QCOMPARE(home.addStep(), 0);

        home.chooseLocalFile(QUrl::fromLocalFile(u"/srv/My List.m3u"_s));
        QCOMPARE(home.urlText(), u"file:///srv/My%20List.m3u"_s);
        // The name comes from the decoded file name, so it reads "My List" while the address holds
        // My%20List.m3u.
        QCOMPARE(home.nameText(), u"My List"_s);
        QCOMPARE(home.addStep(), 1);
        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        // The dialog already moved the card to step 1, so a single Next submits here.
        home._handlePlaylistFlowNext();
        QVERIFY(!opened.isEmpty() || opened.wait(10000));
        QCOMPARE(describe(_services.playlists().loadPlaylists()), QStringList{u"file:///srv/My%20List.m3u=My List"_s});

        // Saving closed the card, so this opens it again; a name typed before the file is chosen
        // must survive the choice.
        home._toggleAddPlaylistCard();
        home.setNameText(u"Typed first"_s);
        home.chooseLocalFile(QUrl::fromLocalFile(u"/srv/Other.m3u"_s));
        QCOMPARE(home.nameText(), u"Typed first"_s);
    }

    void addingASavedAddressMovesItToTheTop()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        addThroughCard(home, u"http://a"_s, u"A"_s);
        addThroughCard(home, u"http://b"_s, u"B"_s);
        addThroughCard(home, u"http://a"_s, u"A again"_s);
        QCOMPARE(describe(home.savedPlaylists()->playlists()), (QStringList{u"http://a=A again"_s, u"http://b=B"_s}));
        // Checks the model's structure when it is created and again on each change the model
        // reports.
        QAbstractItemModelTester tester(home.savedPlaylists());
        QCOMPARE(home.savedPlaylists()->index(0).data(SavedPlaylistsModel::InitialRole).toString(), u"A"_s);
    }

    // The portal user address carries the password: the saved playlist keeps a placeholder, the
    // password goes to the credential store, and opening the tile fills it in again.
    void userAndPasswordSignInWithoutStoringThePassword()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        const QStringList request = addThroughCard(home, u"demo/s3cret-pw"_s);
        // The address to open needs the real password, while the name is only the user part, so
        // the password does not show up as a title.
        QCOMPARE(request, (QStringList{portal + u"/u/demo/s3cret-pw"_s, u"demo"_s}));

        // The same input also becomes the portal sign-in, with the user as displayId and the
        // password as syncToken.
        const auto config = blockingWait(_services.appPreferences().loadDisplayConfig());
        QVERIFY(config.has_value());
        QCOMPARE(config->displayId, u"demo"_s);
        QCOMPARE(config->syncToken, u"s3cret-pw"_s);

        // "{password}" is literal text in the saved address, put where the password was.
        QCOMPARE(describe(_services.playlists().loadPlaylists()), QStringList{portal + u"/u/demo/{password}=demo"_s});
        // Searches the whole file as text, so the password would be found under whatever key it
        // had been written.
        QVERIFY(!fileText(_preferences.filePath()).contains("s3cret-pw"));

        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        home._loadPlaylist(portal + u"/u/demo/{password}"_s, u"demo"_s);
        // The password is first read back from the credential store, which answers later, so the
        // signal is polled for.
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), portal + u"/u/demo/s3cret-pw"_s);

        // Deleting the playlist forgets its password; the sign-in stays.
        home._deletePlaylist(portal + u"/u/demo/{password}"_s);
        QCOMPARE(home.notice()->text(), u"Playlist removed"_s);
        // The password entry is keyed by the user name, here "demo". It is removed in the
        // background, so the check repeats until the entry is gone.
        QTRY_VERIFY(!blockingWait(_credentials.readPassword(u"portal_playlist_password:demo"_s)).has_value());
        QVERIFY(blockingWait(_services.appPreferences().loadDisplayConfig()).has_value());
    }

    // While the password goes to the credential store (it answers later, never at once) the card
    // counts as submitting, which disables its button; it stops when the playlist opens.
    void submittingLastsUntilTheSaveEnds()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        QSignalSpy submitting(&home, &VelmoHomeScreen::submittingChanged);
        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        home._toggleAddPlaylistCard();
        home.setUrlText(u"demo/s3cret-pw"_s);
        home._handlePlaylistFlowNext();
        // The first Next only moves on to the name; the save starts with the second.
        QVERIFY(!home.submitting());
        home._handlePlaylistFlowNext();
        QVERIFY(home.submitting());
        // Nothing may have opened yet: the next line waits for a new emission and would time out
        // had the signal already come.
        QVERIFY(opened.isEmpty());
        QVERIFY(opened.wait(10000));
        QVERIFY(!home.submitting());
        // Exactly two changes, on and off again; a third would make the button flicker.
        QCOMPARE(submitting.size(), 2);
    }

    // Two saved addresses without a usable stored password. One carries the password in clear and
    // needs no lookup; the other has the placeholder, which must never be opened as it stands.
    void savedAddressesOfEarlierVersionsAndMissingPasswords()
    {
        VelmoHomeScreen home;
        home.setServices(&_services);
        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        // Saved before passwords moved out: loads as it stands.
        home._loadPlaylist(portal + u"/u/old/pw"_s, u"old"_s);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), portal + u"/u/old/pw"_s);

        // A placeholder whose password is not in the store: a message, nothing opened.
        home._loadPlaylist(_services.portalUsers().savedForm(u"nobody"_s), u"nobody"_s);
        QTRY_VERIFY(home.notice()->text().contains(u"\"nobody\""_s));
        // Still the one signal from the first address, so the failed lookup opened nothing.
        QCOMPARE(opened.size(), 1);
    }

    void renameAndDelete()
    {
        // Added through the store before the screen exists, so open() has to read it from there.
        _services.playlists().addPlaylist(u"http://a"_s, u"Old"_s);
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();

        // An unchanged name and a blank one are both ignored: no message appears and the stored
        // name stays.
        home._renamePlaylist(u"http://a"_s, u"Old"_s);
        home._renamePlaylist(u"http://a"_s, u"   "_s);
        QCOMPARE(home.notice()->text(), QString());
        QCOMPARE(describe(_services.playlists().loadPlaylists()), QStringList{u"http://a=Old"_s});

        home._renamePlaylist(u"http://a"_s, u" New "_s);
        QCOMPARE(home.notice()->text(), u"Playlist renamed to \"New\""_s);
        // Compares the screen's model here, and the store after the deletion, so both have to
        // follow.
        QCOMPARE(describe(home.savedPlaylists()->playlists()), QStringList{u"http://a=New"_s});

        home._deletePlaylist(u"http://a"_s);
        QCOMPARE(home.notice()->text(), u"Playlist removed"_s);
        QCOMPARE(home.savedCount(), 0);
        QVERIFY(_services.playlists().loadPlaylists().isEmpty());
    }

    // The inner scope destroys the first screen, so the second can know of the dismissal only from
    // the preferences. init() does not bring the hero back, so it stays dismissed for the tests
    // after this one.
    void heroDismissalIsStored()
    {
        {
            VelmoHomeScreen home;
            home.setServices(&_services);
            home.open();
            QVERIFY(home.showHero());
            home.dismissHero();
            QVERIFY(!home.showHero());
        }
        VelmoHomeScreen again;
        again.setServices(&_services);
        again.open();
        QVERIFY(!again.showHero());
    }

    // The command line, a second start and a drop: the playlist waits for the agreement, then is
    // saved (a known one keeps its name and moves to the top) and opened; anything but a web or
    // file address is ignored.
    void playlistsAskedForFromOutside()
    {
        _services.playlists().addPlaylist(u"http://host/known.m3u"_s, u"Known"_s);
        PlaylistOpenRequests &requests = *_services.openRequests();
        requests.request(u"file:///srv/lists/Night%20Films.m3u"_s); // before the screen exists
        VelmoHomeScreen home;
        home.setServices(&_services);
        QSignalSpy opened(&home, &VelmoHomeScreen::openPlaylistRequested);
        home.open();
        QTest::qWait(0); // the screen's queued look at the request
        QVERIFY(opened.isEmpty()); // not before the agreement of the first start
        home.acceptAgreement();
        // Accepting opens the waiting playlist inside the call, so no wait is needed.
        QCOMPARE(opened.size(), 1);
        // Without a saved name the playlist is named after its file, decoded and without the
        // extension: Night%20Films.m3u gives "Night Films".
        QCOMPARE(opened.at(0), (QVariantList{u"file:///srv/lists/Night%20Films.m3u"_s, u"Night Films"_s}));

        requests.request(u"http://host/known.m3u"_s);
        QVERIFY(opened.wait(10000));
        QCOMPARE(opened.at(1), (QVariantList{u"http://host/known.m3u"_s, u"Known"_s}));
        // The known playlist was saved first and had moved down when the film list was added;
        // asking for it again puts it back on top under its old name.
        QCOMPARE(describe(home.savedPlaylists()->playlists()),
                 (QStringList{u"http://host/known.m3u=Known"_s, u"file:///srv/lists/Night%20Films.m3u=Night Films"_s}));

        QSignalSpy asked(&requests, &PlaylistOpenRequests::requested);
        for (const QString &refused : {u"javascript:alert(1)"_s, u"ftp://host/a.m3u"_s, u"abc123"_s, QString()})
            requests.request(refused);
        // Each refused request still emits requested(), while a refused drop emits nothing, so the
        // count is 4 both before and after the drop.
        QCOMPARE(asked.size(), 4); // the window still comes forward
        requests.openDropped(QUrl(u"data:text/plain,x"_s));
        QCOMPARE(asked.size(), 4);
        // The refused addresses were not kept as a pending request either.
        QCOMPARE(requests.take(), std::nullopt);
        QTest::qWait(0);
        QCOMPARE(opened.size(), 2);

        requests.openDropped(QUrl::fromLocalFile(u"/srv/Dropped #2.m3u"_s));
        QVERIFY(opened.wait(10000));
        // As for typed paths, # is escaped to %23 so that it stays part of the file name.
        QCOMPARE(opened.at(2).at(0).toString(), u"file:///srv/Dropped%20%232.m3u"_s);

        _preferences.remove(u"watchlist_agreement_accepted"_s); // a first start again, for the next tests
    }

    // Items between 5 % and 90 % watched show, newest first, and the row follows every change.
    void continueWatchingFollowsTheHistory()
    {
        WatchHistoryService &history = _history;
        // 30 of 100 minutes leaves 70, shown as "1h 10m left" and "30% watched".
        history.updateProgress(u"Film A"_s, u"http://m/a"_s, u"http://m/a.jpg"_s, 30min, 100min);
        VelmoHomeScreen home;
        home.setServices(&_services);
        home.open();
        QAbstractItemModelTester tester(home.continueWatching());
        QCOMPARE(home.continueWatchingCount(), 1);
        const QModelIndex first = home.continueWatching()->index(0);
        QCOMPARE(first.data(ContinueWatchingModel::RemainingTextRole).toString(), u"1h 10m left"_s);
        QCOMPARE(first.data(ContinueWatchingModel::PercentTextRole).toString(), u"30% watched"_s);

        history.updateProgress(u"Episode"_s, u"http://m/e"_s, std::nullopt, 1999s, 2000s); // 99.95 %: done
        history.updateProgress(u"Film B"_s, u"http://m/b"_s, std::nullopt, 599s, 1000s);
        QCOMPARE(home.continueWatchingCount(), 2);
        // Film B was updated last and so comes first. Its 599 of 1000 seconds are 59.9 %, cut down
        // to 59 and not rounded up.
        QCOMPARE(home.continueWatching()->index(0).data(ContinueWatchingModel::TitleRole).toString(), u"Film B"_s);
        QCOMPARE(home.continueWatching()->index(0).data(ContinueWatchingModel::PercentTextRole).toString(),
                 u"59% watched"_s);

        QSignalSpy play(&home, &VelmoHomeScreen::playRequested);
        // Row 1 is Film A, below the newer Film B.
        home._resumeWatching(1);
        QCOMPARE(play.size(), 1);
        // The signal carries title, picture, address and the position in milliseconds: 30 minutes
        // are 1,800,000.
        QCOMPARE(play.at(0), (QVariantList{u"Film A"_s, u"http://m/a.jpg"_s, u"http://m/a"_s, qint64(30 * 60 * 1000)}));

        home._removeFromContinueWatching(u"http://m/b"_s);
        QCOMPARE(home.notice()->text(), u"Removed from Continue Watching"_s);
        QCOMPARE(home.continueWatchingCount(), 1);
        home.clearContinueWatching();
        QCOMPARE(home.continueWatchingCount(), 0);
        // Clearing the row empties the history itself, including the finished episode that the row
        // never showed.
        QVERIFY(history.items().isEmpty());
    }

    // Last: declining asks the application to quit, after which no event loop runs in this
    // program.
    void agreementIsAskedUntilAccepted()
    {
        // Depends on playlistsAskedForFromOutside() having taken its acceptance back, since init()
        // does not.
        QVERIFY(!_services.agreement().hasAcceptedWatchlistAgreement());
        VelmoHomeScreen home;
        home.setServices(&_services);
        QSignalSpy asked(&home, &VelmoHomeScreen::agreementRequired);
        home._ensureLegalAgreementAccepted();
        QCOMPARE(asked.size(), 1);
        home.declineAgreement(); // no event loop runs here, so nothing ends; nothing is stored
        QVERIFY(!_services.agreement().hasAcceptedWatchlistAgreement());
        home.acceptAgreement();
        QVERIFY(_services.agreement().hasAcceptedWatchlistAgreement());
        // Once accepted, the same call no longer asks, so the count stays at 1.
        home._ensureLegalAgreementAccepted();
        QCOMPARE(asked.size(), 1);
    }
};

// Creates the application object before the test object, so members such as the network manager
// are built with an application already there.
QTEST_MAIN(TestVelmoHomeScreen)
#include "tst_velmo_home_screen.moc"
