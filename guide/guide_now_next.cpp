/*
 * Keeps the two display lines of one guide channel current. The timer, a replaced guide and both
 * setters lead to update(), which looks the programmes up afresh and emits changed even when the
 * lines are the same.
 */
#include "guide_now_next.h"

using namespace Qt::StringLiterals;

namespace {

// A programme's end can thus show about 30 seconds late.
constexpr int clockMs = 30'000;

QString line(const EpgProgram *program)
{
    return program ? program->title + u" • "_s + program->timeRange() : QString();
}

} // namespace

GuideNowNext::GuideNowNext(QObject *parent)
    : QObject(parent)
{
    connect(&_clock, &QTimer::timeout, this, &GuideNowNext::update);
    _clock.start(clockMs);
}

void GuideNowNext::setGuide(EpgCacheService *guide)
{
    if (_guide == guide)
        return;
    // Otherwise a former guide that lives on would keep triggering update().
    if (_guide)
        _guide->disconnect(this);
    _guide = guide;
    if (_guide)
        connect(_guide, &EpgCacheService::guideChanged, this, &GuideNowNext::update);
    update();
}

void GuideNowNext::setChannelId(const QString &channelId)
{
    if (_channelId == channelId)
        return;
    _channelId = channelId;
    update();
}

void GuideNowNext::update()
{
    const bool known = _guide && !_channelId.isEmpty();
    _now = known ? line(_guide->getNowPlaying(_channelId)) : QString();
    _next = known ? line(_guide->getNext(_channelId)) : QString();
    Q_EMIT changed();
}
