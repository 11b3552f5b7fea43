/*
 * Keeps the on state and its start time; turnedOff is emitted just for a real change from on to
 * off.
 */
#include "stall_switch.h"

namespace DemoPortalDetail {

void StallSwitch::turnOn(qint64 msecsSinceEpoch)
{
    if (_on)
        return;
    _on = true;
    _onSince = msecsSinceEpoch;
}

void StallSwitch::turnOff()
{
    if (!_on)
        return;
    _on = false;
    Q_EMIT turnedOff();
}

} // namespace DemoPortalDetail
