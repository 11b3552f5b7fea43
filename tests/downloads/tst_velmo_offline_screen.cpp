// The offline library's screen over real records and real files: the list newest first, a tap
// asking for the player, deletion (the record always, the file only inside the documents folder
// and only when no other record holds it), records that cannot be read, and a download that
// finishes while the screen is shown.

#include "download_services.h"
#include "preference_store.h"
#include "velmo_offline_screen.h"
#include "wake_lock.h"
#include "tests/support/demo_portal_fixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the offline screen over a preference file and video files in a temporary folder made anew
// for each test. Records enter through the store, or as raw text in the preference list when they
// must be unreadable or incomplete. The screen loads them when it is handed the services, and the
// checks then read the model's rows, the stored list, the notice and the disk. The services are
// built over the preferences, so the fixture makes the preferences first and drops them last.
const QString itemsKey = u"velmo_offline_items"_s;

OfflineContentItem record(const QString &name, const QString &filePath, const QString &downloadedAt,
                          const QString &logoUrl = {})
{
    return {name, logoUrl, filePath, u"http://h/"_s + name, QDateTime::fromString(downloadedAt, Qt::ISODateWithMs)};
}

// Reads through the model's role, as a view does, so the result is in the order shown and not the
// order stored.
QStringList shownNames(const OfflineItemsModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row).data(OfflineItemsModel::NameRole).toString();
    return names;
}

} // namespace

class TestVelmoOfflineScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _root;
    std::unique_ptr<PreferenceStore> _preferences;
    WakeLock _wakeLock;
    // Built from references to _preferences and _wakeLock, so it is declared after both and is
    // destroyed before them.
    std::unique_ptr<DownloadServices> _services;

    // Depends on _root, so it may be called only between init() and cleanup().
    QString documents() const { return _root->filePath(u"Documents"_s); }
    QString documents(const QString &name) const { return QDir(documents()).filePath(name); }
    // A sibling of Documents, directly under the temporary root.
    QString outside(const QString &name) const { return _root->filePath(name); }
    VelmoOfflineStore &store() { return _services->offline(); }

    // Makes the parent folders first, because opening a file does not create them. True only when
    // all five bytes were accepted.
    static bool write(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("video") == 5;
    }

    // Loads from the store again instead of asking the screen, so a row that left only the model
    // would be noticed.
    QStringList storedPaths()
    {
        QStringList paths;
        for (const OfflineContentItem &item : store().loadItems())
            paths << item.filePath;
        return paths;
    }

    // "{docs}/a.mp4" and "{outside}/a.mp4" made real.
    QString real(QString path) const
    {
        // The path is taken by value because replace() changes it in place. Nothing is normalised:
        // "{docs}/../a.mp4" keeps its ".." and so reaches the screen as the stored text has it.
        return path.replace(u"{docs}"_s, documents()).replace(u"{outside}/"_s, _root->path() + u'/');
    }

private Q_SLOTS:
    void init()
    {
        _root = std::make_unique<QTemporaryDir>();
        // The case with a link writes its target outside, so nothing else would create the folder
        // in which the link is made.
        QVERIFY(QDir().mkpath(documents()));
        _preferences = std::make_unique<PreferenceStore>(_root->filePath(u"preferences.json"_s));
        _services = std::make_unique<DownloadServices>(DownloadServices::Options{documents(), {}}, *_preferences,
                                                       _wakeLock, nullptr);
    }

    void cleanup()
    {
        // The reverse of the order in init(). Dropping _root removes the folder with everything in
        // it, so it goes last.
        _services.reset();
        _preferences.reset();
        _root.reset();
    }

    // Equal times keep the order added; a record without a time counts as 1970.
    void listsNewestFirstAndPlaysTheTappedItem()
    {
        store().addItem(record(u"Old"_s, documents(u"old.mp4"_s), u"2024-01-01T10:00:00.000"_s));
        // Written straight into the raw list, since this record has no time at all. It is stored
        // before "New" and "Also old", so its last place in the list must come from sorting.
        // value() needs the key to exist, which adding "Old" has seen to.
        _preferences->setStringList(itemsKey, _preferences->getStringList(itemsKey).value()
                                                  << u"{\"name\":\"Undated\",\"filePath\":\"/d/u.ts\"}"_s);
        store().addItem(record(u"New"_s, documents(u"new.mp4"_s), u"2024-06-01T10:00:00.000"_s, u"http://h/new.png"_s));
        store().addItem(record(u"Also old"_s, documents(u"old2.mp4"_s), u"2024-01-01T10:00:00.000"_s));

        VelmoOfflineScreen screen;
        // Attached before the services are set, so the changes made by the first load are checked
        // too.
        QAbstractItemModelTester tester(screen.items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Loading holds until the services arrive; the load then completes within setServices(),
        // with no event loop needed.
        QVERIFY(screen.loading());
        screen.setServices(_services.get());
        QVERIFY(!screen.loading());
        QCOMPARE(screen.count(), 4);
        // June comes first, the two equal January times follow as added, and the undated record
        // sorts as 1970.
        QCOMPARE(shownNames(*screen.items()), (QStringList{u"New"_s, u"Old"_s, u"Also old"_s, u"Undated"_s}));

        QSignalSpy play(&screen, &VelmoOfflineScreen::playRequested);
        screen.play(0);
        screen.play(1);
        screen.play(4); // no such row
        // Four records give rows 0 to 3, so the call with 4 must emit nothing.
        QCOMPARE(play.size(), 2);
        QCOMPARE(play.at(0), (QVariantList{u"New"_s, u"http://h/new.png"_s, documents(u"new.mp4"_s)}));
        QCOMPARE(play.at(1), (QVariantList{u"Old"_s, QString(), documents(u"old.mp4"_s)}));
    }

    // Each row gives the stored paths, the one deleted, the paths that must remain, and whether
    // the file itself survives. Placeholders stand for folders that exist only once init() has
    // run.
    void deletion_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("inside the documents folder")
            << QStringList{u"{docs}/a.mp4"_s, u"{docs}/b.mp4"_s} << u"{docs}/a.mp4"_s << QStringList{u"{docs}/b.mp4"_s} << false;
        QTest::newRow("in a folder of the documents folder")
            << QStringList{u"{docs}/shows/a.mp4"_s} << u"{docs}/shows/a.mp4"_s << QStringList() << false;
        QTest::newRow("two records of one file: both go, and the file")
            << QStringList{u"{docs}/a.mp4"_s, u"{docs}/b.mp4"_s, u"{docs}/a.mp4"_s} << u"{docs}/a.mp4"_s
            << QStringList{u"{docs}/b.mp4"_s} << false;
        // Records are matched by their text, so the "./" spelling stays. It still leads to the
        // same file, which therefore has to stay as well.
        QTest::newRow("another record names the same file otherwise")
            << QStringList{u"{docs}/a.mp4"_s, u"{docs}/./a.mp4"_s} << u"{docs}/a.mp4"_s
            << QStringList{u"{docs}/./a.mp4"_s} << true;
        QTest::newRow("outside the documents folder")
            << QStringList{u"{outside}/a.mp4"_s} << u"{outside}/a.mp4"_s << QStringList() << true;
        // The text begins with the documents folder, yet it resolves to a file beside that folder.
        // A comparison of prefixes alone would delete it.
        QTest::newRow("out of the documents folder through ..")
            << QStringList{u"{docs}/../a.mp4"_s} << u"{docs}/../a.mp4"_s << QStringList() << true;
        // Here fileKept speaks of the link's target, not of the link.
        QTest::newRow("a link in the documents folder to a file outside")
            << QStringList{u"{docs}/link.mp4"_s} << u"{docs}/link.mp4"_s << QStringList() << true;
    }

    void deletion()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, deleted);
        QFETCH(QStringList, left);
        QFETCH(bool, fileKept);
        const QString target = real(deleted);
        if (target.endsWith(u"link.mp4"_s)) {
            QVERIFY(write(outside(u"target.mp4"_s)));
            QVERIFY(QFile::link(outside(u"target.mp4"_s), target));
        } else {
            QVERIFY(write(target));
        }
        // Resolved before the deletion, as a path that no longer exists has no canonical form. For
        // the link this is target.mp4, so the last check on the disk looks at the file outside.
        const QString reached = QFileInfo(target).canonicalFilePath();
        QList<OfflineContentItem> items;
        for (const QString &path : std::as_const(records))
            items << record(QFileInfo(path).fileName(), real(path), u"2024-01-01T10:00:00.000"_s);
        store().saveItems(items);

        VelmoOfflineScreen screen;
        screen.setServices(_services.get());
        // The same unnormalised text that was stored, because that is what a record is matched by.
        screen.deleteItem(target);
        QStringList expected;
        for (const QString &path : std::as_const(left))
            expected << real(path);
        QCOMPARE(storedPaths(), expected);
        QCOMPARE(screen.count(), left.size());
        QCOMPARE(QFile::exists(reached), fileKept);
        QCOMPARE(screen.notice()->text(), u"Deleted offline item"_s);
    }

    // Its file gone already: the record still goes.
    void deletingARecordWhoseFileHasGone()
    {
        // No file is written for this record, so the deletion finds nothing on the disk.
        store().addItem(record(u"Gone"_s, documents(u"gone.mp4"_s), u"2024-01-01T10:00:00.000"_s));
        VelmoOfflineScreen screen;
        screen.setServices(_services.get());
        screen.deleteItem(documents(u"gone.mp4"_s));
        QVERIFY(store().loadItems().isEmpty());
        QCOMPARE(screen.count(), 0);
    }

    // Told once per screen, never on a reload; kept through a deletion.
    void unreadableRecordsAreToldOnceAndKept()
    {
        QVERIFY(write(documents(u"a.mp4"_s)));
        // JSON that stops inside a string, so it cannot be parsed.
        const QString unreadable = u"{\"name\":\"cut"_s;
        _preferences->setStringList(
            itemsKey, {unreadable, record(u"A"_s, documents(u"a.mp4"_s), u"2024-01-01T10:00:00.000"_s).toJsonText()});

        VelmoOfflineScreen screen;
        screen.setServices(_services.get());
        QCOMPARE(screen.count(), 1);
        QCOMPARE(screen.notice()->text(), u"Some offline items could not be read and were kept aside"_s);
        // Clears the text, so that a message repeated by refresh() would show.
        screen.notice()->dismiss();
        screen.refresh();
        QVERIFY(screen.notice()->text().isEmpty());

        screen.deleteItem(documents(u"a.mp4"_s));
        QCOMPARE(screen.notice()->text(), u"Deleted offline item"_s);
        // The list was rewritten without A, and the unreadable text must come through character
        // for character.
        QCOMPARE(_preferences->getStringList(itemsKey), QStringList{unreadable});
    }

    // A download that finishes while the screen is shown joins the list.
    void followsFinishedDownloads()
    {
        QTemporaryDir portalDir;
        QString error;
        const std::unique_ptr<DemoPortal> portal = DemoPortalFixture::start(portalDir.path(), &error, false);
        QVERIFY2(portal, qPrintable(error));

        VelmoOfflineScreen screen;
        screen.setServices(_services.get());
        QCOMPARE(screen.count(), 0);
        // Set up before the download is queued, so that no change of the count is missed.
        QSignalSpy counted(&screen, &VelmoOfflineScreen::countChanged);
        _services->manager().addToQueue({u"Demo list"_s, QString(), portal->httpBaseUrl().toString() + u"/demo.m3u"_s});
        // Runs the event loop for up to 20 seconds. The test never calls refresh(), so the row can
        // appear only if the screen follows the downloads by itself.
        QVERIFY(counted.wait(20000));
        QCOMPARE(shownNames(*screen.items()), QStringList{u"Demo list"_s});
        const QString path = screen.items()->index(0).data(OfflineItemsModel::FilePathRole).toString();
        // The file must lie directly in the documents folder given to the services, not in a
        // folder below it.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(documents()).absoluteFilePath());
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

// The download needs an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestVelmoOfflineScreen)
#include "tst_velmo_offline_screen.moc"
