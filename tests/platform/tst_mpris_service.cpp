// The media player interface over the session bus, seen from a second connection as a desktop
// sees it: the properties, the calls that become the service's requests, and the change
// announcements.

#include "mpris_service.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString objectPath = u"/org/mpris/MediaPlayer2"_s;
const QString rootInterface = u"org.mpris.MediaPlayer2"_s;
const QString playerInterface = u"org.mpris.MediaPlayer2.Player"_s;
const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

} // namespace

// The service's D-Bus signals as the desktop's connection receives them.
class BusSignals : public QObject
{
    Q_OBJECT

public:
    QList<std::pair<QString, QVariantMap>> changes; // (interface, changed properties)
    QList<qlonglong> seeks;

public Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        changes.append({interface, changed});
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

class TestMprisService : public QObject
{
    Q_OBJECT

    QDBusConnection _desktop{QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"desktop"_s)};
    QString _serviceName;
    BusSignals _received;
    MprisService _service;

    // Calls the service from the desktop's connection and waits for the answer (invalid if none
    // came). Never blocking: the service answers from this same thread.
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(_serviceName, objectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(_desktop.asyncCall(message));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        finished.wait();
        return watcher.reply();
    }

    QVariant property(const QString &interface, const QString &name) const
    {
        const QDBusMessage reply = call(propertiesInterface, u"Get"_s, {interface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QVariantMap metadata() const
    {
        return qdbus_cast<QVariantMap>(property(playerInterface, u"Metadata"_s).value<QDBusArgument>());
    }

    [[nodiscard]] bool succeeds(const QString &interface, const QString &method, const QVariantList &arguments = {}) const
    {
        return call(interface, method, arguments).type() == QDBusMessage::ReplyMessage;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_desktop.isConnected());
        // Another copy of the player runs already: this one must take a name of its own.
        QVERIFY(_desktop.registerService(u"org.mpris.MediaPlayer2.velmo"_s));
        _service.attach();
        _serviceName = u"org.mpris.MediaPlayer2.velmo.instance%1"_s.arg(QCoreApplication::applicationPid());
        QCOMPARE(_desktop.interface()->serviceOwner(_serviceName).value(), QDBusConnection::sessionBus().baseService());

        QVERIFY(_desktop.connect(_serviceName, objectPath, propertiesInterface, u"PropertiesChanged"_s, &_received,
                                 SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(_desktop.connect(_serviceName, objectPath, playerInterface, u"Seeked"_s, &_received,
                                 SLOT(seeked(qlonglong))));
    }

    void init()
    {
        _service.attach();
        // An answer comes after the signals the service sent before it, so once this returns
        // the announcements of the previous test's end and of attach() are in: start afresh.
        QVERIFY(property(playerInterface, u"PlaybackStatus"_s).isValid());
        _received.changes.clear();
        _received.seeks.clear();
    }

    void cleanup() { _service.detach(); }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(_desktop.name()); }

    void identifiesThePlayer()
    {
        QCOMPARE(property(rootInterface, u"Identity"_s), QVariant(u"Velmo Player"_s));
        QCOMPARE(property(rootInterface, u"DesktopEntry"_s), QVariant(u"app.velmo.Player"_s));
        QCOMPARE(property(rootInterface, u"CanRaise"_s), QVariant(true));
        QCOMPARE(property(rootInterface, u"CanQuit"_s), QVariant(false));
        QCOMPARE(property(rootInterface, u"HasTrackList"_s), QVariant(false));
        QCOMPARE(property(rootInterface, u"SupportedUriSchemes"_s).toStringList(), QStringList());

        QSignalSpy raise(&_service, &MprisService::raiseRequested);
        QVERIFY(succeeds(rootInterface, u"Raise"_s));
        QCOMPARE(raise.count(), 1);
    }

    void showsThePlaybackStatus()
    {
        MprisService &service = _service;
        QCOMPARE(property(playerInterface, u"PlaybackStatus"_s), QVariant(u"Paused"_s));
        QCOMPARE(property(playerInterface, u"CanPlay"_s), QVariant(true));
        service.setPlaying(true);
        QCOMPARE(property(playerInterface, u"PlaybackStatus"_s), QVariant(u"Playing"_s));
        service.detach();
        QCOMPARE(property(playerInterface, u"PlaybackStatus"_s), QVariant(u"Stopped"_s));
        QCOMPARE(property(playerInterface, u"CanPlay"_s), QVariant(false));
        QCOMPARE(property(playerInterface, u"CanControl"_s), QVariant(false));
    }

    void showsTheMetadata()
    {
        MprisService &service = _service;
        service.setTitle(u"Evening News"_s);
        service.setLength(90.5);
        service.setArtUrl(u"https://img.example.test/news.png"_s);
        QVariantMap shown = metadata();
        QCOMPARE(shown.value(u"xesam:title"_s), QVariant(u"Evening News"_s));
        QCOMPARE(shown.value(u"mpris:length"_s), QVariant(qlonglong(90'500'000)));
        QCOMPARE(shown.value(u"mpris:artUrl"_s), QVariant(u"https://img.example.test/news.png"_s));
        QVERIFY(shown.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path().startsWith(u"/org/velmo/track/"_s));

        // A live stream has no length.
        service.setLength(0);
        QVERIFY(!metadata().contains(u"mpris:length"_s));

        service.setCanSeek(true);
        const QVariant firstTrack = metadata().value(u"mpris:trackid"_s);
        service.detach();
        QVERIFY(metadata().isEmpty());

        // The next player starts from nothing: what described the last one is gone.
        service.attach();
        shown = metadata();
        QCOMPARE(shown.keys(), QStringList{u"mpris:trackid"_s});
        QVERIFY(shown.value(u"mpris:trackid"_s) != firstTrack);
        QCOMPARE(property(playerInterface, u"CanSeek"_s), QVariant(false));
    }

    void callsBecomeRequests()
    {
        MprisService &service = _service;
        QSignalSpy play(&service, &MprisService::playRequested);
        QSignalSpy pause(&service, &MprisService::pauseRequested);
        QSignalSpy playPause(&service, &MprisService::playPauseRequested);
        QSignalSpy stop(&service, &MprisService::stopRequested);
        QSignalSpy seek(&service, &MprisService::seekRequested);

        QVERIFY(succeeds(playerInterface, u"Play"_s));
        QVERIFY(succeeds(playerInterface, u"PlayPause"_s));
        QVERIFY(succeeds(playerInterface, u"PlayPause"_s));
        QVERIFY(succeeds(playerInterface, u"Pause"_s));
        QVERIFY(succeeds(playerInterface, u"Stop"_s));
        QCOMPARE(play.count(), 1);
        QCOMPARE(playPause.count(), 2);
        QCOMPARE(pause.count(), 1);
        QCOMPARE(stop.count(), 1);

        // Not seekable (a live stream): Seek does nothing.
        QVERIFY(succeeds(playerInterface, u"Seek"_s, {qlonglong(10'000'000)}));
        QCOMPARE(seek.count(), 0);
        service.setCanSeek(true);
        QVERIFY(succeeds(playerInterface, u"Seek"_s, {qlonglong(-2'500'000)}));
        QCOMPARE(seek.count(), 1);
        QCOMPARE(seek.at(0).at(0).toDouble(), -2.5);
    }

    void callsDoNothingWithoutAPlayer()
    {
        MprisService &service = _service;
        service.setCanSeek(true);
        service.detach();
        QSignalSpy play(&service, &MprisService::playRequested);
        QSignalSpy seek(&service, &MprisService::seekRequested);
        QVERIFY(succeeds(playerInterface, u"Play"_s));
        QVERIFY(succeeds(playerInterface, u"Seek"_s, {qlonglong(1'000'000)}));
        QCOMPARE(play.count(), 0);
        QCOMPARE(seek.count(), 0);
        QCOMPARE(property(playerInterface, u"CanSeek"_s), QVariant(false));
    }

    void setPositionNeedsTheCurrentTrack()
    {
        MprisService &service = _service;
        service.setTitle(u"First film"_s);
        service.setLength(600);
        service.setCanSeek(true);
        QSignalSpy setPosition(&service, &MprisService::setPositionRequested);
        const QDBusObjectPath first = metadata().value(u"mpris:trackid"_s).value<QDBusObjectPath>();

        QVERIFY(succeeds(playerInterface, u"SetPosition"_s,
                         {QVariant::fromValue(QDBusObjectPath(u"/org/velmo/track/999999"_s)), qlonglong(5'000'000)}));
        QCOMPARE(setPosition.count(), 0);
        QVERIFY(succeeds(playerInterface, u"SetPosition"_s, {QVariant::fromValue(first), qlonglong(5'000'000)}));
        QCOMPARE(setPosition.count(), 1);
        QCOMPARE(setPosition.at(0).at(0).toDouble(), 5.0);
        // Beyond the end: nothing.
        QVERIFY(succeeds(playerInterface, u"SetPosition"_s, {QVariant::fromValue(first), qlonglong(601'000'000)}));
        QCOMPARE(setPosition.count(), 1);

        // The next item has a new track id: a client still showing the first one is refused.
        service.setTitle(u"Second film"_s);
        QVERIFY(metadata().value(u"mpris:trackid"_s).value<QDBusObjectPath>() != first);
        QVERIFY(succeeds(playerInterface, u"SetPosition"_s, {QVariant::fromValue(first), qlonglong(5'000'000)}));
        QCOMPARE(setPosition.count(), 1);
    }

    void positionAndSeeked()
    {
        MprisService &service = _service;
        service.setPosition(40);
        QCOMPARE(property(playerInterface, u"Position"_s), QVariant(qlonglong(40'000'000)));
        service.notifySeeked(30.25);
        QCOMPARE(property(playerInterface, u"Position"_s), QVariant(qlonglong(30'250'000)));
        QCOMPARE(_received.seeks, QList<qlonglong>{30'250'000});
        // A live stream's clock may start below zero; the desktop never sees a negative position.
        service.setPosition(-6.2);
        QCOMPARE(property(playerInterface, u"Position"_s), QVariant(qlonglong(0)));
    }

    void announcesChanges()
    {
        MprisService &service = _service;
        service.setPlaying(true);
        QTRY_COMPARE(_received.changes.size(), 1);
        QCOMPARE(_received.changes.at(0).first, playerInterface);
        QCOMPARE(_received.changes.at(0).second, (QVariantMap{{u"PlaybackStatus"_s, u"Playing"_s}}));

        // Neither an unchanged value nor the position is announced.
        service.setPlaying(true);
        service.setPosition(12);
        service.setCanSeek(true);
        QTRY_COMPARE(_received.changes.size(), 2);
        QCOMPARE(_received.changes.at(1).second, (QVariantMap{{u"CanSeek"_s, true}}));

        service.setTitle(u"Evening News"_s);
        QTRY_COMPARE(_received.changes.size(), 3);
        QCOMPARE(_received.changes.at(2).second.keys(), QStringList{u"Metadata"_s});
        const auto announced = qdbus_cast<QVariantMap>(_received.changes.at(2).second.value(u"Metadata"_s));
        QCOMPARE(announced.value(u"xesam:title"_s), QVariant(u"Evening News"_s));

        service.detach();
        QTRY_COMPARE(_received.changes.size(), 4);
        const QVariantMap stopped = _received.changes.at(3).second;
        QCOMPARE(stopped.value(u"PlaybackStatus"_s), QVariant(u"Stopped"_s));
        QVERIFY(qdbus_cast<QVariantMap>(stopped.value(u"Metadata"_s)).isEmpty());
        for (const QString &name : {u"CanPlay"_s, u"CanPause"_s, u"CanControl"_s, u"CanSeek"_s})
            QCOMPARE(stopped.value(name), QVariant(false));

        // Settle (the answer comes after any signal sent before it): nothing more was announced.
        QVERIFY(property(playerInterface, u"PlaybackStatus"_s).isValid());
        QCOMPARE(_received.changes.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestMprisService)
#include "tst_mpris_service.moc"
