#pragma once

#include <QObject>

namespace DemoPortalDetail {

// A switch that a test route flips to make other routes of the portal stall. While it is on,
// the routes that honour it answer HttpResponse::held(this): the connection sends nothing, keeps
// the request and asks for its answer again once the switch turns off. One per portal process.
class StallSwitch : public QObject
{
    Q_OBJECT

public:
    // A switch already on keeps its first time, so that what is frozen at it stays as it was.
    void turnOn(qint64 msecsSinceEpoch);
    void turnOff();

    [[nodiscard]] bool isOn() const { return _on; }
    // When it was turned on; meaningful while it is on.
    [[nodiscard]] qint64 onSince() const { return _onSince; }

Q_SIGNALS:
    void turnedOff();

private:
    bool _on = false;
    qint64 _onSince = 0;
};

} // namespace DemoPortalDetail
