// The preference store: kinds survive a restart, damaged files are set aside, a file that cannot
// be set aside is never written over, failed writes lose nothing.

#include "preference_store.h"
#include "store_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPreferenceStore : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString path() const { return _dir.filePath(u"preferences.json"_s); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void init() { QFile::remove(path()); }

    void valuesSurviveARestart()
    {
        {
            PreferenceStore store(path());
            store.setString(u"text"_s, u"päth \"quoted\""_s);
            store.setBool(u"flag"_s, true);
            store.setInt(u"count"_s, 9007199254740991LL);
            store.setStringList(u"list"_s, {u"a"_s, QString(), u"{\"url\":\"x\"}"_s});
            store.setString(u"gone"_s, u"x"_s);
            store.remove(u"gone"_s);
        }
        PreferenceStore reopened(path());
        QCOMPARE(reopened.getString(u"text"_s), u"päth \"quoted\""_s);
        QCOMPARE(reopened.getBool(u"flag"_s), true);
        QCOMPARE(reopened.getInt(u"count"_s), 9007199254740991LL);
        QCOMPARE(reopened.getStringList(u"list"_s), (QStringList{u"a"_s, QString(), u"{\"url\":\"x\"}"_s}));
        QVERIFY(!reopened.contains(u"gone"_s));
        QVERIFY(reopened.loadWarning().isEmpty());
    }

    void aValueOfAnotherKindReadsAsAbsent()
    {
        writeFile(path(), "{\"s\": 1, \"b\": \"true\", \"i\": 1.5, \"l\": [\"a\", 2], \"n\": null}");
        PreferenceStore store(path());
        QVERIFY(!store.getString(u"s"_s));
        QVERIFY(!store.getBool(u"b"_s));
        QVERIFY(!store.getInt(u"i"_s));
        QVERIFY(!store.getStringList(u"l"_s));
        QVERIFY(!store.getString(u"n"_s));
        QVERIFY(!store.getString(u"missing"_s));
    }

    void damagedFileIsSetAsideNotLost_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated JSON") << QByteArray("{\"velmo_saved_playlists_v2\": [\"a");
        QTest::newRow("not an object") << QByteArray("[\"a\", \"b\"]");
        QTest::newRow("binary garbage") << QByteArray("\x00\xFF\x10garbage", 10);
    }

    void damagedFileIsSetAsideNotLost()
    {
        QFETCH(QByteArray, content);
        writeFile(path(), content);
        PreferenceStore store(path());
        QVERIFY(!store.loadWarning().isEmpty());
        QVERIFY(!store.contains(u"velmo_saved_playlists_v2"_s));

        const QStringList aside = QDir(_dir.path()).entryList({u"preferences.json.damaged-*"_s});
        QCOMPARE(aside.size(), 1);
        QFile kept(_dir.filePath(aside.constFirst()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        kept.remove();

        // The store works on: the next write makes a fresh, readable file.
        store.setBool(u"flag"_s, true);
        QCOMPARE(PreferenceStore(path()).getBool(u"flag"_s), true);
    }

    // A damaged file whose name leaves no room for the ".damaged-<time>" suffix cannot be set aside
    // (the file system refuses the longer name, as root too): changes are refused and the file
    // stays as it was, until it is out of the way.
    void aFileThatCannotBeSetAsideIsNeverWrittenOver()
    {
        const QString longPath = _dir.filePath(QString(240, u'p'));
        const QByteArray damaged("{\"velmo_saved_playlists_v2\": [\"a");
        writeFile(longPath, damaged);
        PreferenceStore store(longPath);
        QVERIFY(store.loadWarning().contains(u"could not be set aside"_s));

        QVERIFY_THROWS_EXCEPTION(StoreError, store.setString(u"key"_s, u"value"_s));
        QVERIFY_THROWS_EXCEPTION(StoreError, store.remove(u"key"_s));
        QVERIFY(!store.contains(u"key"_s));
        QFile file(longPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        file.close();

        // Mended by hand: the next change reads the file first and keeps what it holds.
        writeFile(longPath, R"({"kept": "yes"})");
        store.setString(u"key"_s, u"value"_s);
        const PreferenceStore reloaded(longPath);
        QCOMPARE(reloaded.getString(u"kept"_s), u"yes"_s);
        QCOMPARE(reloaded.getString(u"key"_s), u"value"_s);
        QVERIFY(QFile::remove(longPath));
    }

    void failedWriteKeepsTheValueAndLeavesNoDebris()
    {
        PreferenceStore store(path());
        store.setString(u"key"_s, u"old"_s);
        // Something that cannot be replaced now stands where the file goes (works as root too).
        QVERIFY(QFile::remove(path()));
        QVERIFY(QDir().mkpath(path() + u"/occupied"_s));
        QVERIFY_THROWS_EXCEPTION(StoreError, store.setString(u"key"_s, u"new"_s));
        QCOMPARE(store.getString(u"key"_s), u"old"_s);
        QCOMPARE(QDir(_dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(QDir(path()).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
