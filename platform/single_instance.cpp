#include "single_instance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "velmo.instance")

using namespace Qt::StringLiterals;

namespace {

const QString serviceName = u"app.velmo.Player"_s;
const QString objectPath = u"/app/velmo/Player"_s;
const QString interfaceName = u"app.velmo.Player"_s;
// A running player answers at once; one that is stuck is not waited for longer than this.
constexpr int answerTimeoutMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , _bus(bus)
{
    if (!_bus.isConnected()) {
        qCInfo(lcInstance) << "No D-Bus session bus: a second start of the player opens a window of its own";
        return;
    }
    // The object first: a later start that sees the name may call it at once.
    if (!_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return;
    const auto reply = _bus.interface()->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    _ownsName = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!_ownsName) {
        qCInfo(lcInstance) << "Another player holds the session's player name; this one runs on its own";
        _bus.unregisterObject(objectPath);
    }
}

SingleInstance::~SingleInstance()
{
    if (!_ownsName)
        return;
    _bus.unregisterService(serviceName);
    _bus.unregisterObject(objectPath);
}

bool SingleInstance::handToRunning(const QString &address, const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, u"Open"_s);
    call << address;
    // Events go on while waiting: the player asked may be in this very process (tests).
    const QDBusMessage answer = bus.call(call, QDBus::BlockWithGui, answerTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcInstance).noquote() << "The running player did not answer; starting another:" << answer.errorMessage();
        return false;
    }
    return true;
}

void SingleInstance::Open(const QString &address)
{
    Q_EMIT openRequested(address);
}
