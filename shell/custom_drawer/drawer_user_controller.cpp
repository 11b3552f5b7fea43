/*
 * Tracks a sliding drawer whose scroll position is 0 when open and the drawer width when closed.
 * It never moves the view itself: it emits scrollRequested, and the open flag and icon change only
 * as positions come back through setScrollPosition. A drag runs from beginDrag through those
 * position updates to endDrag, which picks the resting place.
 */
#include "drawer_user_controller.h"

#include <QtMath>

#include <algorithm>

DrawerUserController::DrawerUserController(QObject *parent)
    : QObject(parent)
{
}

void DrawerUserController::setDrawerWidth(qreal width)
{
    // The comparison is relative and useless near 0, hence the 1 added to both sides.
    if (qFuzzyCompare(_drawerWidth + 1, width + 1))
        return;
    _drawerWidth = std::max<qreal>(width, 0);
    Q_EMIT drawerWidthChanged();
    // The drawer starts hidden, and a closed drawer stays hidden when the window is resized.
    if (!_isOpen)
        Q_EMIT scrollRequested(_drawerWidth, false);
}

void DrawerUserController::setScrollPosition(qreal position)
{
    if (qFuzzyCompare(_scrollPosition + 1, position + 1))
        return;
    _scrollPosition = position;
    Q_EMIT scrollPositionChanged();
    if (_dragging)
        _dragSamples.append({_dragClock.elapsed(), position});

    if (position <= 0) {
        setIsOpen(true);
        setMenuIconValue(0);
    } else if (position >= std::floor(_drawerWidth)) {
        // The floor lets whole-pixel positions count: 300 is closed for a width of 300.5.
        setIsOpen(false);
        setMenuIconValue(1);
    } else {
        // In between the flag keeps its last value; only the icon follows the finger.
        setMenuIconValue(position / _drawerWidth);
    }
}

qreal DrawerUserController::snapTarget(qreal position, qreal velocity, qreal viewportWidth) const
{
    if (viewportWidth <= 0)
        return _drawerWidth;
    qreal page = position / viewportWidth;
    if (velocity <= -minFlingVelocity)
        page -= 0.5;
    else if (velocity >= minFlingVelocity)
        page += 0.5;
    // With a viewport of 400, a width of 300 and position 100, the page is 0.25 and rounds to 0,
    // open; a fling of positive velocity makes it 0.75, which rounds to 400 and is clamped to 300,
    // closed.
    return std::clamp<qreal>(std::round(page) * viewportWidth, 0, _drawerWidth);
}

void DrawerUserController::beginDrag()
{
    _dragging = true;
    _dragClock.start();
    _dragSamples = {{0, _scrollPosition}};
}

void DrawerUserController::endDrag(qreal viewportWidth)
{
    if (!_dragging)
        return;
    // Must be read before the samples are cleared.
    const qreal velocity = releaseVelocity();
    _dragging = false;
    _dragSamples.clear();
    Q_EMIT scrollRequested(snapTarget(_scrollPosition, velocity, viewportWidth), true);
}

qreal DrawerUserController::releaseVelocity() const
{
    // Movement within the last 100 ms before the release, in px/s.
    constexpr qint64 windowMs = 100;
    const qint64 now = _dragClock.elapsed();
    const auto first = std::find_if(_dragSamples.cbegin(), _dragSamples.cend(),
                                    [now](const DragSample &sample) { return now - sample.ms <= windowMs; });
    // A finger held still past the window leaves no recent sample, so position alone decides the
    // snap.
    if (first == _dragSamples.cend() || _dragSamples.size() < 2)
        return 0;
    // At least 1, to avoid dividing by zero; 40 px in 80 ms gives 500 px/s.
    const qint64 elapsedMs = std::max<qint64>(now - first->ms, 1);
    return (_scrollPosition - first->position) * 1000.0 / qreal(elapsedMs);
}

void DrawerUserController::onDrawerClick()
{
    // Only a fully open drawer is closed here.
    Q_EMIT scrollRequested(_scrollPosition != 0 ? 0 : _drawerWidth, true);
}

void DrawerUserController::close()
{
    if (_scrollPosition < _drawerWidth)
        Q_EMIT scrollRequested(_drawerWidth, true);
}

void DrawerUserController::selectEntry(int drawerIndex)
{
    // Not onDrawerClick: a drawer still sliding open would be opened fully instead of closed.
    close();
    Q_EMIT drawerSelect(drawerIndex);
}

void DrawerUserController::setMenuIconValue(qreal value)
{
    if (qFuzzyCompare(_menuIconValue + 1, value + 1))
        return;
    _menuIconValue = value;
    Q_EMIT menuIconValueChanged();
}

void DrawerUserController::setIsOpen(bool open)
{
    if (_isOpen == open)
        return;
    _isOpen = open;
    Q_EMIT isOpenChanged();
}
