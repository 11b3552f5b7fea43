/*
 * Holds one notice text with an optional action label and clears both when the timer runs out, on
 * dismiss or when the action is taken.
 */
#include "timed_notice.h"

TimedNotice::TimedNotice(QObject *parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &TimedNotice::dismiss);
}

void TimedNotice::show(const QString &text, int durationMs)
{
    // A repeat of the same notice emits no textChanged, but its time still starts afresh.
    setMessage(text, {});
    restartTimer(durationMs);
}

void TimedNotice::showWithAction(const QString &text, const QString &actionLabel, int durationMs)
{
    setMessage(text, actionLabel);
    restartTimer(durationMs);
}

void TimedNotice::restartTimer(int durationMs)
{
    if (durationMs == untilDismissed)
        _timer.stop();
    else
        _timer.start(durationMs);
}

void TimedNotice::dismiss()
{
    _timer.stop();
    setMessage({}, {});
}

void TimedNotice::act()
{
    if (_actionLabel.isEmpty())
        return;
    // Dismissed before the signal, so a notice shown by a handler is not wiped straight away.
    dismiss();
    Q_EMIT actionTriggered();
}

void TimedNotice::setMessage(const QString &text, const QString &actionLabel)
{
    if (_text == text && _actionLabel == actionLabel)
        return;
    _text = text;
    _actionLabel = actionLabel;
    Q_EMIT textChanged();
}
