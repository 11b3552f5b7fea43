// Saved playlists and the portal sign-in, on the real preference file and the real credential
// store (the test command runs this inside its own D-Bus session with an unlocked keyring).

#include "blocking_wait.h"
#include "credential_store.h"
#include "preference_store.h"
#include "store_error.h"
#include "app_preferences_store.h"
#include "velmo_playlist_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Must match the key VelmoPlaylistStore uses: the tests write and read the raw list under it to
// check the stored form.
const QString savedKey = u"velmo_saved_playlists_v2"_s;

QStringList describe(const QList<SavedPlaylist> &playlists)
{
    QStringList out;
    for (const SavedPlaylist &p : playlists)
        out << p.url + u'=' + p.name;
    return out;
}

} // namespace

// The stores under test share one preference file in a temporary folder. The playlist store keeps
// its list there, while the sign-in is split: the user name goes into the preferences and the
// password into the credential store. The tests therefore act through one store and then look into
// the others, or into the file itself, to see where the data ended up. Credential calls are
// coroutines, and blockingWait turns each into a plain result.
class TestPlaylistStores : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // The members are built from top to bottom, so the folder exists before the stores that use
    // its path, and they are destroyed in reverse, before the folder is removed. Keep this order.
    PreferenceStore _preferences{_dataDir.filePath(u"preferences.json"_s)};
    // Its own entries in the user's credential store, kept apart by the data folder.
    CredentialStore _credentials{u"Velmo Player"_s, _dataDir.path()};
    VelmoPlaylistStore _playlists{_preferences};
    AppPreferencesStore _appPreferences{_preferences, _credentials};

    PreferenceStore &prefs() { return _preferences; }

private Q_SLOTS:
    void initTestCase()
    {
        blockingWait(_appPreferences.clearDisplayConfig());
        // When initTestCase fails, QtTest runs none of the other tests, so a missing persistent
        // store gives this one message instead of a series of failures.
        QVERIFY2(_credentials.isPersistent(),
                 "these tests need a Secret Service; run them through the project's test command");
    }

    // Runs before each test and clears the playlists and the sign-in, so those tests do not depend
    // on their order. The hero flags are not reset here.
    void init()
    {
        prefs().remove(savedKey);
        blockingWait(_appPreferences.clearDisplayConfig());
    }

    void addMovesToFrontAndTrims()
    {
        _playlists.addPlaylist(u" http://a "_s, u" First "_s);
        _playlists.addPlaylist(u"code2"_s, u"Second"_s);
        // The same address as the first call once that was trimmed, so the old entry is replaced
        // and moves ahead of code2 with its new name.
        _playlists.addPlaylist(u"http://a"_s, u"Renamed by adding"_s);
        // An address that is blank after trimming adds nothing.
        _playlists.addPlaylist(u"   "_s, u"ignored"_s);
        QCOMPARE(describe(_playlists.loadPlaylists()),
                 (QStringList{u"http://a=Renamed by adding"_s, u"code2=Second"_s}));
        // Stored as one JSON object text per element, "url" first.
        QCOMPARE(prefs().getStringList(savedKey)->constFirst(), u"{\"url\":\"http://a\",\"name\":\"Renamed by adding\"}"_s);
    }

    void olderElementsLoadAsBareEntriesAndAreRewrittenOnRename()
    {
        // Only the last element is an object with both fields. The bare address, the object
        // without a name and the array are not decoded: the whole text serves as both url and
        // name.
        const QStringList stored{u"http://plain.example/list.m3u"_s, u"{\"url\":\"u\"}"_s, u"[1]"_s,
                                 u"{\"url\":\"x\",\"name\":\"X\"}"_s};
        prefs().setStringList(savedKey, stored);
        QCOMPARE(describe(_playlists.loadPlaylists()),
                 (QStringList{u"http://plain.example/list.m3u=http://plain.example/list.m3u"_s,
                              u"{\"url\":\"u\"}={\"url\":\"u\"}"_s, u"[1]=[1]"_s, u"x=X"_s}));
        QCOMPARE(prefs().getStringList(savedKey), stored); // a read writes nothing

        // Both arguments are trimmed before use. The renamed bare entry is written back as a JSON
        // object and keeps its place at the front.
        _playlists.renamePlaylist(u" http://plain.example/list.m3u "_s, u" Plain "_s);
        QCOMPARE(prefs().getStringList(savedKey)->constFirst(),
                 u"{\"url\":\"http://plain.example/list.m3u\",\"name\":\"Plain\"}"_s);
    }

    void removeAndRenameCompareExactly()
    {
        // savePlaylists stores the list as given, with the duplicate address and the order
        // untouched.
        _playlists.savePlaylists({{u"http://A"_s, u"upper"_s}, {u"http://a"_s, u"lower"_s}, {u"http://a"_s, u"dup"_s}});
        _playlists.renamePlaylist(u"http://a"_s, u"renamed"_s);
        QCOMPARE(describe(_playlists.loadPlaylists()),
                 (QStringList{u"http://A=upper"_s, u"http://a=renamed"_s, u"http://a=dup"_s}));
        _playlists.removePlaylist(u" http://a"_s);
        QCOMPARE(describe(_playlists.loadPlaylists()), QStringList{u"http://A=upper"_s});

        // One entry is left, so the key exists and can be dereferenced. Renaming an unknown
        // address must leave the stored texts as they were.
        const QStringList before = *prefs().getStringList(savedKey);
        _playlists.renamePlaylist(u"http://missing"_s, u"x"_s);
        QCOMPARE(prefs().getStringList(savedKey), before);
    }

    void signInRoundTripsWithoutThePasswordInPreferences()
    {
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()), std::nullopt);
        blockingWait(_appPreferences.saveDisplayConfig(u"alice"_s, u"s3cret-pässword"_s));
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()),
                 (AppDisplayConfig{u"alice"_s, u"s3cret-pässword"_s}));

        // Reads the file itself rather than asking the store, which shows what reached the disk
        // once the save had finished.
        QFile file(prefs().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY(onDisk.contains("alice"));
        // Looks only for the ASCII start of the password, so the check holds however the ä would
        // be written in JSON.
        QVERIFY(!onDisk.contains("s3cret"));

        blockingWait(_appPreferences.clearDisplayConfig());
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()), std::nullopt);
        // Clearing removes the user name as well, not just the password.
        QVERIFY(!prefs().contains(u"app_display_id"_s));
    }

    void userNameAloneIsNoSignIn()
    {
        // Written straight into the preferences, so no password goes with it; a name without one
        // must load as no sign-in.
        prefs().setString(u"app_display_id"_s, u"bob"_s);
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()), std::nullopt);
    }

    void legacyPasswordMovesIntoTheCredentialStore()
    {
        prefs().setString(u"app_display_id"_s, u"carol"_s);
        // The old layout kept the password as plain preference text. The first load must return
        // it, store it under portal_sync_token and delete it here.
        prefs().setString(u"app_sync_token"_s, u"old-token"_s);
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()), (AppDisplayConfig{u"carol"_s, u"old-token"_s}));
        QVERIFY(!prefs().contains(u"app_sync_token"_s));
        QCOMPARE(blockingWait(_credentials.readPassword(u"portal_sync_token"_s)), u"old-token"_s);
        // A later load finds it in the credential store alone.
        QCOMPARE(blockingWait(_appPreferences.loadDisplayConfig()), (AppDisplayConfig{u"carol"_s, u"old-token"_s}));
    }

    // The application closes while the credential service is still answering: what waited for it
    // gets an error and nothing touches the closed store.
    void aStoreClosedWhileTheServiceAnswersGivesAnError()
    {
        auto store = std::make_unique<CredentialStore>(u"Velmo Player"_s, _dataDir.path());
        // A QCoro task starts at the call and runs to its first suspension, so the request is
        // already under way when the store is destroyed on the next line.
        QCoro::Task<std::optional<QString>> reading = store->readPassword(u"portal_sync_token"_s);
        store.reset();
        // The task can only be moved, not copied. It must finish with an error; a wait that never
        // ended would hang the test.
        QVERIFY_THROWS_EXCEPTION(StoreError, blockingWait(std::move(reading)));
    }

    void heroFlagsStartFalseAndStayTrue()
    {
        // Relies on the fresh data folder, since init() does not clear these flags and this is the
        // only test that sets them.
        QVERIFY(!_appPreferences.isHeroBannerDismissed());
        QVERIFY(!_appPreferences.isPlaylistHeroDismissed());
        _appPreferences.setHeroBannerDismissed();
        QVERIFY(_appPreferences.isHeroBannerDismissed());
        QVERIFY(!_appPreferences.isPlaylistHeroDismissed());
        _appPreferences.setPlaylistHeroDismissed();
        // A second store opened on the same file sees the flag, so it was saved to disk and not
        // just held in memory. A missing key counts as false and fails.
        QVERIFY(PreferenceStore(prefs().filePath()).getBool(u"playlist_hero_banner_dismissed"_s).value_or(false));
    }
};

QTEST_GUILESS_MAIN(TestPlaylistStores)
#include "tst_playlist_stores.moc"
