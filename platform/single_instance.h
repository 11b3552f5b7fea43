#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// One player window per desktop session. The running player owns a name on the session bus; a
// player started while it runs (a playlist file double-clicked, the menu entry chosen again)
// hands it what it was asked to open and ends, and the running window comes forward. Without a
// session bus, or when the running player does not answer, every start is a player of its own.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.velmo.Player")

public:
    // Takes the name on `bus` for this player, when no other player holds it.
    explicit SingleInstance(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this player owns the name (and so hears the later starts).
    [[nodiscard]] bool ownsName() const { return _ownsName; }

    // Hands `address` (empty: nothing to open, only come forward) to the player that owns the
    // name. True when it took it; false without a bus or a running player, or when the running
    // one does not answer within a few seconds.
    [[nodiscard]] static bool handToRunning(const QString &address,
                                            const QDBusConnection &bus = QDBusConnection::sessionBus());

public Q_SLOTS:
    // The bus method a later start calls.
    Q_SCRIPTABLE void Open(const QString &address);

Q_SIGNALS:
    void openRequested(const QString &address);

private:
    QDBusConnection _bus;
    bool _ownsName = false;
};
