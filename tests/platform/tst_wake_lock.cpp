// The wake lock against a stand-in screen saver on the session bus: one Inhibit per hold, its
// cookie released on disable (also when disable comes before Inhibit's answer), and nothing but
// one line in the log while no screen saver is there.

#include "wake_lock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString screenSaverName = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverPath = u"/org/freedesktop/ScreenSaver"_s;

QtMessageHandler testHandler = nullptr;
QList<QtMsgType> platformMessages;

void recordPlatformMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "velmo.platform") == 0)
        platformMessages.append(type);
    testHandler(type, context, message);
}

} // namespace

// Records what a screen saver is asked and hands out a new cookie for every Inhibit.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList inhibits; // "application name|reason"
    QList<uint> cookiesGiven;
    QList<uint> cookiesReleased;

public Q_SLOTS:
    uint Inhibit(const QString &applicationName, const QString &reason)
    {
        inhibits.append(applicationName + u'|' + reason);
        cookiesGiven.append(7000 + uint(cookiesGiven.size()));
        return cookiesGiven.last();
    }
    void UnInhibit(uint cookie) { cookiesReleased.append(cookie); }
    // Not a screen saver's: answered only after every call that reached it before.
    void Sync() {}
};

class TestWakeLock : public QObject
{
    Q_OBJECT

    // The stand-in has a connection of its own, as a real screen saver would.
    QDBusConnection _screenSaverBus{QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"screen-saver"_s)};
    FakeScreenSaver _screenSaver;

    // One round trip to the stand-in (by its unique name, which stays while the screen saver's
    // name comes and goes). The bus keeps each sender's messages in order and Qt delivers the
    // answers in the order they arrive, so when it returns, everything the wake lock sent before
    // has reached the stand-in and every answer sent back before has been handled.
    [[nodiscard]] bool roundTrip() const
    {
        const QDBusMessage sync = QDBusMessage::createMethodCall(_screenSaverBus.baseService(), screenSaverPath,
                                                                 screenSaverName, u"Sync"_s);
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(sync));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        return finished.wait() && !watcher.isError();
    }

    // Two round trips: the first lets the answers in, the second lets what the wake lock sent in
    // response to them arrive.
    [[nodiscard]] bool settled() const { return roundTrip() && roundTrip(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(_screenSaverBus.isConnected());
        QVERIFY(_screenSaverBus.registerObject(screenSaverPath, &_screenSaver, QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        _screenSaver.inhibits.clear();
        _screenSaver.cookiesGiven.clear();
        _screenSaver.cookiesReleased.clear();
        QVERIFY(_screenSaverBus.registerService(screenSaverName));
    }

    void cleanup()
    {
        WakeLock::instance().disable();
        QVERIFY(settled());
        _screenSaverBus.unregisterService(screenSaverName);
    }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(_screenSaverBus.name()); }

    void enableInhibitsOnceAndDisableReleasesTheCookie()
    {
        WakeLock &lock = WakeLock::instance();
        lock.enable();
        QVERIFY(lock.isEnabled());
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits, QStringList{u"Velmo Player|Playing video"_s});

        lock.enable();
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits.size(), 1);
        QVERIFY(_screenSaver.cookiesReleased.isEmpty());

        lock.disable();
        QVERIFY(!lock.isEnabled());
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }

    void disableBeforeTheAnswerReleasesTheCookieOnArrival()
    {
        WakeLock &lock = WakeLock::instance();
        // Back to back: the answer to Inhibit cannot be handled before this thread's event loop runs.
        lock.enable();
        lock.disable();
        QVERIFY(!lock.isEnabled());
        QTRY_COMPARE(_screenSaver.cookiesReleased.size(), 1);
        QCOMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
        QCOMPARE(_screenSaver.inhibits.size(), 1);
    }

    void enableAgainBeforeTheAnswerKeepsTheCookie()
    {
        WakeLock &lock = WakeLock::instance();
        lock.enable();
        lock.disable();
        lock.enable();
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits.size(), 1);
        QVERIFY(_screenSaver.cookiesReleased.isEmpty());

        lock.disable();
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }

    void withoutAScreenSaverOnlyTheStateFollows()
    {
        QVERIFY(_screenSaverBus.unregisterService(screenSaverName));
        WakeLock &lock = WakeLock::instance();
        platformMessages.clear();
        testHandler = qInstallMessageHandler(recordPlatformMessages);
        for (int round = 0; round < 2; ++round) {
            lock.enable();
            QVERIFY(lock.isEnabled());
            QVERIFY(settled());
            lock.disable();
            QVERIFY(!lock.isEnabled());
            QVERIFY(settled());
        }
        qInstallMessageHandler(testHandler);
        QCOMPARE(platformMessages, QList<QtMsgType>{QtInfoMsg});
        QVERIFY(_screenSaver.inhibits.isEmpty());

        // A screen saver that starts later is used from the next enable on.
        QVERIFY(_screenSaverBus.registerService(screenSaverName));
        lock.enable();
        QTRY_COMPARE(_screenSaver.inhibits.size(), 1);
        lock.disable();
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }
};

QTEST_GUILESS_MAIN(TestWakeLock)
#include "tst_wake_lock.moc"
