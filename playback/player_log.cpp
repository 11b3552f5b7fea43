/*
 * Writes debug lines tagged with one player's id and counts them in windows of one second; a
 * window opens with the first line that arrives after the last one ran out.
 */
#include "player_log.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPlayerLog, "velmo.player")
}

PlayerLog::PlayerLog(QString instanceId)
    : _instanceId(std::move(instanceId))
{
}

void PlayerLog::write(const QString &message)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - _windowStart >= std::chrono::seconds(1)) {
        _windowStart = now;
        _linesInWindow = 0;
    }
    if (++_linesInWindow > linesPerSecond) {
        ++_dropped;
        return;
    }
    if (_dropped > 0) {
        qCDebug(lcPlayerLog).noquote() << QStringLiteral("[VelmoPlayer %1] (%2 lines left out)").arg(_instanceId).arg(_dropped);
        _dropped = 0;
    }
    qCDebug(lcPlayerLog).noquote() << QStringLiteral("[VelmoPlayer %1] %2").arg(_instanceId, message);
}
