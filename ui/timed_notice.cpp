#include "timed_notice.h"

TimedNotice::TimedNotice(QObject *parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &TimedNotice::dismiss);
}

void TimedNotice::show(const QString &text, int durationMs)
{
    setText(text);
    _timer.start(durationMs);
}

void TimedNotice::dismiss()
{
    _timer.stop();
    setText({});
}

void TimedNotice::setText(const QString &text)
{
    if (_text == text)
        return;
    _text = text;
    Q_EMIT textChanged();
}
