// The favourites and the user's groups as stored: the JSON form and its older single-address form,
// adding, removing, filing under groups, the sorted group list, and entries that cannot be read,
// which are kept and never written over.

#include "favourites/favorite_channels_store.h"
#include "platform/preference_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the favourites store and the groups store, which share one preference file. Tests either
// go through the stores or put raw JSON under the favourites key, then compare what is loaded with
// the text that is stored. The favourites store takes its clock as a function, and here it always
// answers with this moment. That makes the time given to undated entries, and the name under which
// a damaged value is set aside, known in advance.
const QDateTime readAt = QDateTime(QDate(2026, 12, 15), QTime(12, 0));

// The indexes 3 and 9 differ from the positions 0 and 1, so a mix-up of the two would show. The
// 250 milliseconds show whether fractions of a second survive storage.
FavoriteChannel favorite(const QString &name, const std::optional<QString> &group = std::nullopt)
{
    return {name, u"https://logo.example/"_s + name + u".png"_s, u"News"_s, group,
            QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15, 250)), {{u"http://a/"_s + name, 3}, {u"http://b/"_s + name, 9}}};
}

// Gives "D@Beta" for a favourite in a group and plain "A" for one without. A group that is set but
// empty would still show its "@", so it cannot pass for no group.
QStringList names(const QList<FavoriteChannel> &favorites)
{
    QStringList list;
    for (const FavoriteChannel &f : favorites)
        list << f.name + (f.userGroup ? u"@"_s + *f.userGroup : QString());
    return list;
}

} // namespace

class TestFavoriteChannelsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PreferenceStore> _preferences;
    // Both stores are built over _preferences, and the groups store over this one too, hence the
    // order of the members.
    std::unique_ptr<FavoriteChannelsStore> _favorites;
    std::unique_ptr<UserGroupsStore> _groups;

    // The raw text, with an absent key read as empty, for checks that nothing was rewritten.
    [[nodiscard]] QString stored() const
    {
        return _preferences->getString(QString::fromLatin1(FavoriteChannelsStore::key)).value_or(QString());
    }
    // Replaces the whole value without going through the favourites store, which is how old and
    // damaged forms get in.
    void store(const QString &text) { _preferences->setString(QString::fromLatin1(FavoriteChannelsStore::key), text); }

private Q_SLOTS:
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferenceStore>(_dir->filePath(u"preferences.json"_s));
        _favorites = std::make_unique<FavoriteChannelsStore>(*_preferences, [] { return readAt; });
        // Needs the favourites as well, because removing a group also has to release the
        // favourites filed under it.
        _groups = std::make_unique<UserGroupsStore>(*_preferences, *_favorites);
    }

    void storedFormKeepsItsKeyOrder()
    {
        _favorites->addFavorite(favorite(u"BBC \"One\""_s, u"Mine"_s));
        // Compared as text, not as parsed JSON, so the order of the keys, the escaped quotes and
        // the lack of spaces all count. The time carries milliseconds and no zone.
        QCOMPARE(stored(), uR"([{"name":"BBC \"One\"","logoUrl":"https://logo.example/BBC \"One\".png","groupTitle":"News","userGroup":"Mine","addedAt":"2026-12-01T08:30:15.250","variants":[{"streamUrl":"http://a/BBC \"One\"","index":3},{"streamUrl":"http://b/BBC \"One\"","index":9}]}])"_s);
        const QList<FavoriteChannel> loaded = _favorites->loadFavorites();
        QCOMPARE(loaded.size(), 1);
        const FavoriteChannel &read = loaded.constFirst();
        QCOMPARE(read.logoUrl, u"https://logo.example/BBC \"One\".png"_s);
        QCOMPARE(read.userGroup, std::optional<QString>(u"Mine"_s));
        QCOMPARE(read.addedAt, favorite(u"x"_s).addedAt);
        QCOMPARE(read.variants, favorite(u"BBC \"One\""_s).variants);
        // With several variants, streamUrl() answers with the first one's address.
        QCOMPARE(read.streamUrl(), u"http://a/BBC \"One\""_s);
    }

    // None of these elements counts as damaged. A missing or unreadable time becomes the moment of
    // reading.
    void readsOlderAndSparseEntries_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("streamUrl");
        QTest::addColumn<int>("variants");
        QTest::addColumn<QDateTime>("addedAt");
        QTest::newRow("single address") << uR"({"name":"A","streamUrl":"http://x/1"})"_s << u"http://x/1"_s << 1 << readAt;
        // The key is present, so there is one variant even though its address is empty. In the
        // next row the key is missing and there is none.
        QTest::newRow("null address") << uR"({"name":"A","streamUrl":null})"_s << QString() << 1 << readAt;
        QTest::newRow("null variants, no address") << uR"({"name":"A","variants":null})"_s << QString() << 0 << readAt;
        QTest::newRow("unreadable time") << uR"({"name":"A","addedAt":"yesterday"})"_s << QString() << 0 << readAt;
        // The digits past milliseconds are cut off, not rounded: .250999 becomes .250 and not
        // .251.
        QTest::newRow("microseconds") << uR"({"name":"A","addedAt":"2026-12-01T08:30:15.250999"})"_s << QString() << 0
                                      << QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15, 250));
    }
    void readsOlderAndSparseEntries()
    {
        QFETCH(QString, element);
        QFETCH(QString, streamUrl);
        QFETCH(int, variants);
        QFETCH(QDateTime, addedAt);
        store(u'[' + element + u']');
        const QList<FavoriteChannel> loaded = _favorites->loadFavorites();
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.constFirst().streamUrl(), streamUrl);
        QCOMPARE(loaded.constFirst().variants.size(), variants);
        // An older single address has no index of its own and gets 0.
        if (variants == 1)
            QCOMPARE(loaded.constFirst().variants.constFirst().index, 0);
        QCOMPARE(loaded.constFirst().addedAt, addedAt);
        QVERIFY(!_favorites->takeReadProblem());
    }

    void addsRemovesAndFiles()
    {
        _favorites->addFavorite(favorite(u"One"_s));
        _favorites->addFavorite(favorite(u"Two"_s));
        FavoriteChannel again = favorite(u"One"_s);
        again.variants = {{u"http://other/"_s, 1}};
        _favorites->addFavorite(again); // the name is stored: nothing changes
        _favorites->addFavorite(favorite(u"one"_s)); // another letter case: another favourite
        QCOMPARE(names(_favorites->loadFavorites()), (QStringList{u"One"_s, u"Two"_s, u"one"_s}));
        QCOMPARE(_favorites->loadFavorites().constFirst().variants, favorite(u"One"_s).variants);

        _favorites->updateChannelGroup(u"Two"_s, u"Sport"_s);
        const QString before = stored();
        _favorites->updateChannelGroup(u"Nobody"_s, u"Sport"_s);
        // Filing an unknown name neither creates a favourite nor alters the stored text.
        QCOMPARE(stored(), before);
        _favorites->removeFavoriteByName(u"One"_s);
        QCOMPARE(names(_favorites->loadFavorites()), (QStringList{u"Two@Sport"_s, u"one"_s}));
    }

    void groupsSortAndRemovalUngroups()
    {
        for (const QString &group : {u"Zeta"_s, u"alpha"_s, u"Beta"_s, u"Zeta"_s})
            _groups->addGroup(group);
        // Sorted by character code, so capitals come before small letters: B, Z, then a. The
        // second "Zeta" adds nothing.
        QCOMPARE(_groups->loadGroups(), (QStringList{u"Beta"_s, u"Zeta"_s, u"alpha"_s}));

        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s})
            _favorites->addFavorite(favorite(name, u"Zeta"_s));
        _favorites->addFavorite(favorite(u"D"_s, u"Beta"_s));
        _groups->removeGroup(u"Zeta"_s);
        QCOMPARE(_groups->loadGroups(), (QStringList{u"Beta"_s, u"alpha"_s}));
        // The three favourites of the removed group stay, in their old places but without a group.
        // D, in another group, is untouched.
        QCOMPARE(names(_favorites->loadFavorites()), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D@Beta"_s}));

        const QString before = stored();
        _groups->removeGroup(u"alpha"_s); // holds no favourite: the favourites are not written
        QCOMPARE(stored(), before);
    }

    // One element that cannot be read costs nothing else, and is never written over.
    void anUnreadableElementIsKept()
    {
        // Valid JSON, but the address is a number where text is needed.
        const QString bad = uR"({"name":"Broken","variants":[{"streamUrl":42}]})"_s;
        store(u'[' + favorite(u"Good"_s).toJsonText() + u',' + bad + u",17]"_s);
        QCOMPARE(names(_favorites->loadFavorites()), QStringList{u"Good"_s});
        // Taking the answer also clears it, so the second call says no.
        QVERIFY(_favorites->takeReadProblem());
        QVERIFY(!_favorites->takeReadProblem()); // told once

        _favorites->addFavorite(favorite(u"New"_s));
        const QJsonArray array = QJsonDocument::fromJson(stored().toUtf8()).array();
        // Good, the broken object, the 17 and New. Adding a favourite rewrites the whole array,
        // which is when unreadable elements could be lost.
        QCOMPARE(array.size(), 4);
        QVERIFY(array.contains(QJsonDocument::fromJson(bad.toUtf8()).object()));
        QVERIFY(array.contains(17));
        QCOMPARE(names(_favorites->loadFavorites()), (QStringList{u"Good"_s, u"New"_s}));
    }

    // A value that is no JSON array is set aside whole before anything is written.
    void aDamagedValueIsSetAside()
    {
        // The text is cut off inside a string, so there is no array from which single elements
        // could be saved.
        store(u"[{\"name\":\"Cut"_s);
        QVERIFY(_favorites->loadFavorites().isEmpty());
        QVERIFY(_favorites->takeReadProblem());
        // The key, ".damaged-" and the clock's milliseconds; the fixed clock lets the test work
        // out the name.
        const QString aside = QString::fromLatin1(FavoriteChannelsStore::key) + u".damaged-"_s
            + QString::number(readAt.toMSecsSinceEpoch());
        QCOMPARE(_preferences->getString(aside), std::optional<QString>(u"[{\"name\":\"Cut"_s));
        _favorites->addFavorite(favorite(u"New"_s));
        // The list starts again with the new favourite alone, and the copy set aside must not
        // change with it.
        QCOMPARE(names(_favorites->loadFavorites()), QStringList{u"New"_s});
        QCOMPARE(_preferences->getString(aside), std::optional<QString>(u"[{\"name\":\"Cut"_s));
    }
};

// Nothing here waits for events, so no application object is made.
QTEST_APPLESS_MAIN(TestFavoriteChannelsStore)
#include "tst_favorite_channels_store.moc"
