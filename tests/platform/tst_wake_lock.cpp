// The wake lock against a stand-in screen saver on the session bus: one Inhibit while anyone holds
// it, its cookie released when the last holder lets go (also when that comes before Inhibit's
// answer), and nothing but one line in the log while no screen saver is there.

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
    WakeLock _lock;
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
        _lock.release(this);
        QVERIFY(settled());
        _screenSaverBus.unregisterService(screenSaverName);
    }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(_screenSaverBus.name()); }

    void enableInhibitsOnceAndDisableReleasesTheCookie()
    {
        _lock.hold(this);
        QVERIFY(_lock.isEnabled());
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits, QStringList{u"Velmo Player|Playing video"_s});

        _lock.hold(this);
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits.size(), 1);
        QVERIFY(_screenSaver.cookiesReleased.isEmpty());

        _lock.release(this);
        QVERIFY(!_lock.isEnabled());
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }

    void disableBeforeTheAnswerReleasesTheCookieOnArrival()
    {
        // Back to back: the answer to Inhibit cannot be handled before this thread's event loop runs.
        _lock.hold(this);
        _lock.release(this);
        QVERIFY(!_lock.isEnabled());
        QTRY_COMPARE(_screenSaver.cookiesReleased.size(), 1);
        QCOMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
        QCOMPARE(_screenSaver.inhibits.size(), 1);
    }

    void enableAgainBeforeTheAnswerKeepsTheCookie()
    {
        _lock.hold(this);
        _lock.release(this);
        _lock.hold(this);
        QVERIFY(settled());
        QCOMPARE(_screenSaver.inhibits.size(), 1);
        QVERIFY(_screenSaver.cookiesReleased.isEmpty());

        _lock.release(this);
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }

    void heldUntilEveryHolderReleasedIt()
    {
        const int player = 0;
        const int miniPlayer = 0;
        _lock.hold(&player);
        _lock.hold(&miniPlayer);
        QVERIFY(settled());
        _lock.release(&player);
        _lock.release(&player);
        QVERIFY(_lock.isEnabled());
        QVERIFY(settled());
        QVERIFY(_screenSaver.cookiesReleased.isEmpty());
        _lock.release(&miniPlayer);
        QVERIFY(!_lock.isEnabled());
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
        QCOMPARE(_screenSaver.inhibits.size(), 1);
    }

    void withoutAScreenSaverOnlyTheStateFollows()
    {
        QVERIFY(_screenSaverBus.unregisterService(screenSaverName));
        platformMessages.clear();
        testHandler = qInstallMessageHandler(recordPlatformMessages);
        for (int round = 0; round < 2; ++round) {
            _lock.hold(this);
            QVERIFY(_lock.isEnabled());
            QVERIFY(settled());
            _lock.release(this);
            QVERIFY(!_lock.isEnabled());
            QVERIFY(settled());
        }
        qInstallMessageHandler(testHandler);
        QCOMPARE(platformMessages, QList<QtMsgType>{QtInfoMsg});
        QVERIFY(_screenSaver.inhibits.isEmpty());

        // A screen saver that starts later is used from the next enable on.
        QVERIFY(_screenSaverBus.registerService(screenSaverName));
        _lock.hold(this);
        QTRY_COMPARE(_screenSaver.inhibits.size(), 1);
        _lock.release(this);
        QTRY_COMPARE(_screenSaver.cookiesReleased, _screenSaver.cookiesGiven);
    }
};

QTEST_GUILESS_MAIN(TestWakeLock)
#include "tst_wake_lock.moc"
