#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

// Starts `task`, which nobody awaits (a screen's submit, open or load started by a click). A
// coroutine that is not awaited would drop whatever it throws, and a screen could stay "saving"
// for good. Here every failure reaches `onFailure` with a message for the user, as long as
// `context` (the screen) still exists: a StoreError with its own message, anything else logged
// and told as an unexpected error. `onFailure` puts the screen's state right again.
void startDetached(QObject *context, QCoro::Task<void> task, std::function<void(const QString &message)> onFailure);
