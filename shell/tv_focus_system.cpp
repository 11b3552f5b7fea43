#include "tv_focus_system.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

[[nodiscard]] bool isTextInput(const QQuickItem *item)
{
    // TextField and TextArea derive from these.
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

[[nodiscard]] bool isButton(const QQuickItem *item)
{
    // Button, ToolButton, ItemDelegate, CheckBox, ...
    return item->inherits("QQuickAbstractButton");
}

[[nodiscard]] bool isItemView(const QQuickItem *item)
{
    return item->inherits("QQuickItemView");
}

// TVFocusable.qml marks itself with this property.
[[nodiscard]] bool isTVFocusable(const QQuickItem *item)
{
    return item->property("tvFocusable").toBool();
}

// The item's own area in the scene. (boundingRect() is not that for text items: it covers the
// text drawn, which can be empty.)
[[nodiscard]] QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

[[nodiscard]] bool isInside(const QQuickItem *item, const QQuickItem *scope)
{
    return item == scope || scope->isAncestorOf(item);
}

// The part of `item` actually on screen inside `scope`: cut by every clipping ancestor (lists and
// flickables) and by the scope itself. Empty when it is scrolled or slid out of sight.
[[nodiscard]] QRectF visibleSceneRect(const QQuickItem *item, const QQuickItem *scope)
{
    QRectF rect = sceneRect(item);
    for (const QQuickItem *ancestor = item->parentItem(); ancestor && ancestor != scope;
         ancestor = ancestor->parentItem()) {
        if (ancestor->clip())
            rect &= sceneRect(ancestor);
    }
    return rect & sceneRect(scope);
}

struct Candidate
{
    QQuickItem *item;
    QRectF rect;
};

// Every control inside `scope` that takes focus from the keyboard and is on screen, in layout
// order (the order Tab visits them). Text fields are left out. A list or grid counts when it takes
// Tab focus itself (focusing it focuses its current item); its focusable delegates count too.
void collectCandidates(QQuickItem *parent, const QQuickItem *scope, std::vector<Candidate> &out)
{
    const QList<QQuickItem *> children = parent->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || !child->isEnabled() || qFuzzyIsNull(child->opacity()))
            continue;
        if (child->activeFocusOnTab() && !isTextInput(child)) {
            const QRectF rect = visibleSceneRect(child, scope);
            if (!rect.isEmpty())
                out.push_back({child, rect});
        }
        collectCandidates(child, scope, out);
    }
}

// The control the focus is in: the focused item or its nearest ancestor inside `scope` that
// takes keyboard focus (a text field counts here: a move may start from it).
[[nodiscard]] QQuickItem *focusedControl(QQuickItem *scope)
{
    QQuickWindow *window = scope->window();
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || !isInside(focus, scope))
        return nullptr;
    for (QQuickItem *item = focus; item && item != scope; item = item->parentItem()) {
        if (item->activeFocusOnTab())
            return item;
    }
    return nullptr;
}

// How far `to` lies from `from` in `direction`, for ranking (smaller is nearer): first whether it
// is off the beam (the band `from` sweeps when it moves that way), then the weighted distance of
// the nearest edges, then how far the centres are apart across the direction. Nothing when `to`
// does not lie in that direction at all (its centre is not past `from`'s leading edge).
using Rank = std::tuple<bool, qreal, qreal>;

[[nodiscard]] std::optional<Rank> rank(const QRectF &from, const QRectF &to, TVNavigationWrapper::Direction direction)
{
    using Direction = TVNavigationWrapper::Direction;
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    qreal along = 0;
    switch (direction) {
    case Direction::Up:
        if (to.center().y() > from.top())
            return std::nullopt;
        along = from.top() - to.bottom();
        break;
    case Direction::Down:
        if (to.center().y() < from.bottom())
            return std::nullopt;
        along = to.top() - from.bottom();
        break;
    case Direction::Left:
        if (to.center().x() > from.left())
            return std::nullopt;
        along = from.left() - to.right();
        break;
    case Direction::Right:
        if (to.center().x() < from.right())
            return std::nullopt;
        along = to.left() - from.right();
        break;
    }
    along = std::max<qreal>(along, 0);
    const qreal gapAcross = horizontal
        ? std::max<qreal>(0, std::max(from.top(), to.top()) - std::min(from.bottom(), to.bottom()))
        : std::max<qreal>(0, std::max(from.left(), to.left()) - std::min(from.right(), to.right()));
    const qreal centresAcross = horizontal ? std::abs(from.center().y() - to.center().y())
                                           : std::abs(from.center().x() - to.center().x());
    // Distance along the direction weighs more than distance across it.
    return Rank{gapAcross > 0, 13 * along * along + gapAcross * gapAcross, centresAcross};
}

// Focuses `target` as Tab would. A delegate of a list or grid also becomes the view's current
// item, so that the view's own key navigation continues from there.
void giveFocus(QQuickItem *target, const QQuickItem *scope)
{
    for (QQuickItem *item = target->parentItem(); item && item != scope; item = item->parentItem()) {
        if (!isItemView(item))
            continue;
        auto *content = item->property("contentItem").value<QQuickItem *>();
        if (content && content->isAncestorOf(target)) {
            const QPointF centre = content->mapFromItem(target, QPointF(target->width() / 2, target->height() / 2));
            int index = -1;
            QMetaObject::invokeMethod(item, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, centre.x()),
                                      Q_ARG(qreal, centre.y()));
            if (index >= 0)
                item->setProperty("currentIndex", index);
        }
        break;
    }
    target->forceActiveFocus(Qt::TabFocusReason);
}

// A button's own activate action is Space: press and release it there.
void pressButton(QQuickItem *button)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(button, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(button, &release);
}

} // namespace

TVNavigationWrapper::TVNavigationWrapper(QObject *parent)
    : QObject(parent)
{
}

TVNavigationWrapper::~TVNavigationWrapper()
{
    if (_platform)
        _platform->removeRemoteKeyListener(this);
}

void TVNavigationWrapper::setPlatform(TVPlatformService *platform)
{
    if (_platform == platform)
        return;
    if (_platform)
        _platform->removeRemoteKeyListener(this);
    _platform = platform;
    if (_platform)
        _platform->setupRemoteKeyListener([this](TVRemoteKey::Value key) { _handleRemoteKey(key); }, this);
    Q_EMIT platformChanged();
}

void TVNavigationWrapper::setCanGoBack(bool canGoBack)
{
    if (_canGoBack == canGoBack)
        return;
    _canGoBack = canGoBack;
    Q_EMIT canGoBackChanged();
}

void TVNavigationWrapper::_handleRemoteKey(TVRemoteKey::Value key)
{
    if (key == goBackKey && _canGoBack)
        Q_EMIT goBackRequested();
}

bool TVNavigationWrapper::handleKey(QQuickItem *scope, int key, int modifiers)
{
    if (!scope || (modifiers & ~Qt::KeypadModifier) != 0)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return activate(scope);
    case Qt::Key_Up:
        return moveFocus(scope, Up);
    case Qt::Key_Down:
        return moveFocus(scope, Down);
    case Qt::Key_Left:
        return moveFocus(scope, Left);
    case Qt::Key_Right:
        return moveFocus(scope, Right);
    case Qt::Key_Back:
        if (!_canGoBack)
            return false;
        _handleRemoteKey(goBackKey);
        return true;
    default:
        return false;
    }
}

bool TVNavigationWrapper::activate(QQuickItem *scope)
{
    QQuickWindow *window = scope ? scope->window() : nullptr;
    QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    if (!focus || !isInside(focus, scope))
        return false;
    // The action nearest to the focus wins.
    for (QQuickItem *item = focus; item && item != scope; item = item->parentItem()) {
        if (isButton(item)) {
            pressButton(item);
            return true;
        }
        if (isTVFocusable(item)) {
            QMetaObject::invokeMethod(item, "select");
            return true;
        }
    }
    return false;
}

bool TVNavigationWrapper::moveFocus(QQuickItem *scope, Direction direction)
{
    if (!scope || !scope->window())
        return false;
    std::vector<Candidate> candidates;
    collectCandidates(scope, scope, candidates);

    QQuickItem *origin = focusedControl(scope);
    if (!origin) {
        if (candidates.empty())
            return false;
        giveFocus(candidates.front().item, scope);
        return true;
    }

    // Left and right belong to a text field's cursor (it passes them on only at either end of
    // the text); up and down leave it.
    if (isTextInput(origin) && (direction == Left || direction == Right))
        return false;

    const QRectF from = sceneRect(origin);
    QQuickItem *best = nullptr;
    Rank bestRank{true, std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::max()};
    for (const Candidate &candidate : candidates) {
        // Not the control itself, nor what holds it or lies within it.
        if (candidate.item == origin || candidate.item->isAncestorOf(origin) || origin->isAncestorOf(candidate.item))
            continue;
        const auto candidateRank = rank(from, candidate.rect, direction);
        if (candidateRank && *candidateRank < bestRank) {
            best = candidate.item;
            bestRank = *candidateRank;
        }
    }
    if (!best)
        return false;
    giveFocus(best, scope);
    return true;
}
