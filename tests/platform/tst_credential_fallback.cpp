// Without any credential service the password is kept in memory for the session, the user
// interface is told, and nothing is written to disk. Runs with no D-Bus session bus at all.

#include "blocking_wait.h"
#include "credential_store.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCredentialFallback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsThePasswordInMemoryOnly()
    {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmo-test-bus");

        CredentialStore store(u"Velmo Player Test"_s);
        QSignalSpy told(&store, &CredentialStore::persistentChanged);
        blockingWait(store.writePassword(u"portal_sync_token"_s, u"memory-only-secret"_s));
        QVERIFY(!store.isPersistent());
        QCOMPARE(told.count(), 1);
        QCOMPARE(blockingWait(store.readPassword(u"portal_sync_token"_s)), u"memory-only-secret"_s);

        QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("memory-only-secret"), qPrintable(file.fileName()));
        }

        blockingWait(store.deletePassword(u"portal_sync_token"_s));
        QCOMPARE(blockingWait(store.readPassword(u"portal_sync_token"_s)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCredentialFallback)
#include "tst_credential_fallback.moc"
