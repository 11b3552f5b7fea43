/*
 * Turns the notches of a mouse wheel into short animated glides of one Flickable. The event filter
 * rejects what is not a mouse wheel, asks canScroll whether the area can move, and then calls
 * scroll. That has WheelGlide work out the clamped target and runs an animation which writes the
 * content offset. The target held in WheelGlide is the shared state: while it is set the area
 * counts as gliding, and further steps in the same direction build on it.
 */
#include "app_scroll_behavior.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr qreal notchAngle = 120;
constexpr qreal pixelsPerLine = 20;

// Flickable.FlickableDirection
constexpr int autoFlickDirection = 0x0;
constexpr int horizontalFlick = 0x1;
constexpr int autoFlickIfNeeded = 0xc;

// The C++ class of Flickable is not public Qt API, so its geometry is read by property name. A
// name it lacks gives an invalid QVariant and so 0.
qreal realProperty(const QObject *object, const char *name)
{
    return object->property(name).toReal();
}

} // namespace

// With 3 lines a notch is 60 pixels: an angle of 120 gives -60, and a fine step of 15 gives -7.5,
// since the division is in floating point.
QPointF WheelGlide::wheelPixels(QPoint angleDelta, int scrollLines)
{
    const qreal perNotch = scrollLines * pixelsPerLine;
    return {-angleDelta.x() / notchAngle * perNotch, -angleDelta.y() / notchAngle * perNotch};
}

// The vertical movement is used when both flags are equal: a vertical area without Shift, or a
// horizontal one with it. The two mixed cases use the horizontal movement.
qreal WheelGlide::axisDelta(QPointF pixels, bool horizontal, bool shift, bool reversed)
{
    const qreal delta = horizontal == shift ? pixels.y() : pixels.x();
    return reversed ? -delta : delta;
}

// std::clamp needs its upper bound to be no lower than the lower one. Content shorter than its
// view is therefore pinned to min.
qreal WheelGlide::clamp(qreal offset, Extent extent)
{
    return std::clamp(offset, extent.min, std::max(extent.min, extent.max));
}

// Judged by the movement left after clamping: in 0 to 300 a step of 60 from 290 still moves 10,
// while from 300 it moves nothing.
bool WheelGlide::canMove(qreal current, qreal delta, Extent extent)
{
    return delta != 0 && !qFuzzyIsNull(clamp(current + delta, extent) - current);
}

qreal WheelGlide::baseOffset(qreal current, qreal delta) const
{
    const bool sameDirection = (delta > 0 && _lastDelta > 0) || (delta < 0 && _lastDelta < 0);
    return _target && sameDirection ? *_target : current;
}

// baseOffset must run before _lastDelta is overwritten, or every step would seem to continue in
// the same direction. With steps of 60 from 0, the first target is 60; a second step while the
// content is at 20 aims at 120, not 80. A step of -60 at 50 then starts from 50 and is clamped to
// 0.
quint64 WheelGlide::begin(qreal current, qreal delta, Extent extent)
{
    const qreal base = baseOffset(current, delta);
    _lastDelta = delta;
    _target = clamp(base + delta, extent);
    return ++_generation;
}

void WheelGlide::end(quint64 generation)
{
    if (generation == _generation)
        _target.reset();
}

SmoothWheel::SmoothWheel(QObject *parent) : QObject(parent) {}

SmoothWheel::~SmoothWheel()
{
    // _flickable is a QPointer, so it is null when the Flickable was destroyed first.
    if (_flickable)
        _flickable->removeEventFilter(this);
}

void SmoothWheel::setFlickable(QQuickItem *flickable)
{
    if (_flickable == flickable)
        return;
    // Comes before the switch, because a running animation writes to whatever _flickable points at
    // and would go on to move the new area.
    _stopGlide();
    if (_flickable) {
        _flickable->removeEventFilter(this);
        disconnect(_flickable, nullptr, this, nullptr);
    }
    _flickable = flickable;
    if (_flickable) {
        _flickable->installEventFilter(this);
        // A drag or flick by the user takes over from a running glide.
        connect(_flickable, SIGNAL(movementStarted()), this, SLOT(_stopGlide()));
        connect(_flickable, SIGNAL(flickableDirectionChanged()), this, SIGNAL(horizontalChanged()));
    }
    Q_EMIT flickableChanged();
    Q_EMIT horizontalChanged();
}

bool SmoothWheel::horizontal() const
{
    // An explicit setting wins over the Flickable's own direction; with neither, the area counts
    // as vertical.
    if (_horizontal || !_flickable)
        return _horizontal.value_or(false);
    const int direction = _flickable->property("flickableDirection").toInt();
    if (direction == autoFlickDirection || direction == autoFlickIfNeeded) {
        // A plain Flickable on automatic moves sideways only when its content fits vertically.
        return realProperty(_flickable, "contentHeight") <= _flickable->height()
            && realProperty(_flickable, "contentWidth") > _flickable->width();
    }
    // Any other direction, including both axes at once, is treated as vertical.
    return direction == horizontalFlick;
}

void SmoothWheel::setHorizontal(bool horizontal)
{
    // An unset optional differs from false, so setting false for the first time still fixes the
    // axis and ends the automatic choice.
    if (_horizontal == horizontal)
        return;
    _horizontal = horizontal;
    Q_EMIT horizontalChanged();
}

void SmoothWheel::resetHorizontal()
{
    if (!_horizontal)
        return;
    _horizontal.reset();
    Q_EMIT horizontalChanged();
}

void SmoothWheel::setReversed(bool reversed)
{
    if (_reversed == reversed)
        return;
    _reversed = reversed;
    Q_EMIT reversedChanged();
}

bool SmoothWheel::isMouseWheel(const QWheelEvent &event)
{
    if (event.angleDelta().isNull() || !event.pixelDelta().isNull() || event.phase() != Qt::NoScrollPhase)
        return false;
    const QPointingDevice *device = event.pointingDevice();
    // An event without a pointing device counts as a mouse.
    return !device || device->type() != QInputDevice::DeviceType::TouchPad;
}

qreal SmoothWheel::delta(const QWheelEvent &event) const
{
    const QPointF pixels = WheelGlide::wheelPixels(event.angleDelta(), QGuiApplication::styleHints()->wheelScrollLines());
    return WheelGlide::axisDelta(pixels, horizontal(), event.modifiers().testFlag(Qt::ShiftModifier), _reversed);
}

bool SmoothWheel::canScroll(const QWheelEvent &event) const
{
    return isMouseWheel(event) && canScroll(delta(event));
}

bool SmoothWheel::canScroll(qreal delta) const
{
    return _extentsKnown() && WheelGlide::canMove(offset(), delta, extent());
}

void SmoothWheel::scroll(const QWheelEvent &event)
{
    scroll(delta(event));
}

// Doesn't ask canScroll, so callers do that first; a step at the end would otherwise start a glide
// that goes nowhere.
void SmoothWheel::scroll(qreal delta)
{
    if (!_flickable)
        return;
    // Read before begin, which sets the target and thereby makes gliding true.
    const bool wasGliding = gliding();
    const qreal current = offset();
    const quint64 generation = _glide.begin(current, delta, extent());

    // A stopped animation does not report finished, so only the newest glide can end.
    if (_animation)
        _animation->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(glideMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(current);
    animation->setEndValue(_glide.target().value_or(current));
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _setOffset(value.toReal()); });
    connect(animation, &QAbstractAnimation::finished, this, [this, generation] {
        const bool was = gliding();
        _glide.end(generation);
        _notifyGliding(was);
    });
    // The animation deletes itself when it stops, and the QPointer then becomes null, so a
    // finished glide leaves nothing to clear.
    _animation = animation;
    _notifyGliding(wasGliding);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

qreal SmoothWheel::offset() const
{
    if (!_flickable)
        return 0;
    return realProperty(_flickable, horizontal() ? "contentX" : "contentY");
}

// The origin is included because a ListView can move it away from 0. With origin 0, margins of 10
// above and 20 below, content of 1000 and a height of 400, the range is -10 to 620.
WheelGlide::Extent SmoothWheel::extent() const
{
    if (!_flickable)
        return {};
    const QQuickItem *f = _flickable;
    if (horizontal()) {
        const qreal min = realProperty(f, "originX") - realProperty(f, "leftMargin");
        const qreal max = realProperty(f, "originX") + realProperty(f, "contentWidth") + realProperty(f, "rightMargin") - f->width();
        return {min, std::max(min, max)};
    }
    const qreal min = realProperty(f, "originY") - realProperty(f, "topMargin");
    const qreal max = realProperty(f, "originY") + realProperty(f, "contentHeight") + realProperty(f, "bottomMargin") - f->height();
    return {min, std::max(min, max)};
}

void SmoothWheel::componentComplete()
{
    // Declared inside a Flickable, a plain object's parent is the Flickable itself.
    if (!_flickable && parent() && parent()->inherits("QQuickFlickable"))
        setFlickable(static_cast<QQuickItem *>(parent()));
}

bool SmoothWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _flickable || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto *wheel = static_cast<QWheelEvent *>(event);
    // Returning false leaves the event to the Flickable, which keeps trackpad scrolling as Qt does
    // it.
    if (!isMouseWheel(*wheel))
        return false;
    if (!canScroll(*wheel)) {
        // Not ours to move: the delivery goes on to the enclosing areas.
        wheel->ignore();
        return true;
    }
    scroll(*wheel);
    wheel->accept();
    return true;
}

// Stopping the animation doesn't emit finished, so the target has to be cancelled here or gliding
// would stay true.
void SmoothWheel::_stopGlide()
{
    const bool wasGliding = gliding();
    if (_animation)
        _animation->stop();
    _animation.clear();
    _glide.cancel();
    _notifyGliding(wasGliding);
}

// Until layout gives the area a size its extent means nothing, and a Flickable that is not
// interactive should not move by wheel either.
bool SmoothWheel::_extentsKnown() const
{
    if (!_flickable || !_flickable->property("interactive").toBool())
        return false;
    return horizontal() ? _flickable->width() > 0 : _flickable->height() > 0;
}

void SmoothWheel::_setOffset(qreal offset)
{
    if (_flickable)
        _flickable->setProperty(horizontal() ? "contentX" : "contentY", offset);
}

// Compares with the state before the change, so a burst of steps signals once when it starts and
// once when it ends.
void SmoothWheel::_notifyGliding(bool wasGliding)
{
    if (wasGliding != gliding())
        Q_EMIT glidingChanged();
}
