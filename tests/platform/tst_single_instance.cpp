// One player per desktop session, over a real session bus: the first player owns the name and
// hears what later starts hand it; without a bus or a running player a start is on its own.

#include "single_instance.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

    // Each a connection of its own to the session bus, as two processes would have.
    static QDBusConnection connection(const QString &name)
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }

private Q_SLOTS:
    void laterStartsHandTheirPlaylistToTheFirst()
    {
        const QDBusConnection later = connection(u"later"_s);
        QVERIFY(later.isConnected());
        QVERIFY(!SingleInstance::handToRunning(u"file:///srv/a.m3u"_s, later)); // nobody runs yet

        auto first = std::make_unique<SingleInstance>(connection(u"first"_s));
        QVERIFY(first->ownsName());
        QSignalSpy asked(first.get(), &SingleInstance::openRequested);
        QVERIFY(SingleInstance::handToRunning(u"file:///srv/a.m3u"_s, later));
        QVERIFY(SingleInstance::handToRunning(QString(), later)); // started again without a playlist
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).at(0).toString(), u"file:///srv/a.m3u"_s);
        QCOMPARE(asked.at(1).at(0).toString(), QString());

        // A player that runs although the name is taken (both started at the same moment).
        SingleInstance second(connection(u"second"_s));
        QVERIFY(!second.ownsName());

        // The first one quits: the name is free for the next start.
        first.reset();
        QVERIFY(!SingleInstance::handToRunning(u"file:///srv/b.m3u"_s, later));
        SingleInstance next(later);
        QVERIFY(next.ownsName());
        QDBusConnection::disconnectFromBus(u"first"_s);
        QDBusConnection::disconnectFromBus(u"second"_s);
    }

    void withoutASessionBusEveryStartIsAlone()
    {
        const QDBusConnection none(u"not connected"_s);
        QVERIFY(!none.isConnected());
        QVERIFY(!SingleInstance::handToRunning(u"file:///srv/a.m3u"_s, none));
        SingleInstance alone(none);
        QVERIFY(!alone.ownsName());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
