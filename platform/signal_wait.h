#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

// Waits, inside a coroutine, until `condition` holds: it is tested now and again after every
// emission of `signal` by `sender`. Gives up after `timeout`, and at once when `sender` is
// destroyed (the coroutine always resumes; nothing is left waiting on a signal that cannot come).
// True when the condition holds.
template<typename Sender, typename Signal>
QCoro::Task<bool> waitUntil(Sender *sender, Signal signal, std::function<bool()> condition,
                            std::chrono::milliseconds timeout)
{
    const QPointer<QObject> alive(sender);
    if (!alive)
        co_return false;
    if (condition())
        co_return true;
    // `wake` runs until the deadline; every earlier way out restarts it to fire at once.
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(sender, signal, &wake, [&wake, &condition] {
        if (condition())
            wake.start(0);
    });
    QObject::connect(sender, &QObject::destroyed, &wake, [&wake] { wake.start(0); });
    wake.start(timeout);
    co_await wake;
    co_return alive && condition();
}
