#pragma once

// Finding and clicking items of a loaded QML scene by object name, for the user-interface tests.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace QuickItems {

// Depth-first through the visual tree (popups and dialogs included: they live in the overlay).
inline QQuickItem *find(QQuickItem *parent, const QString &name)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem *find(QQuickWindow *window, const QString &name)
{
    return find(window->contentItem(), name);
}

// The first item below `parent` that shows `text` (a Label, a Button, ...).
inline QQuickItem *findText(QQuickItem *parent, const QString &text)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->property("text") == text)
            return child;
        if (QQuickItem *found = findText(child, text))
            return found;
    }
    return nullptr;
}

// Every visible item of that name below `parent`, in the order they are laid out from the top.
inline QList<QQuickItem *> shown(QQuickItem *parent, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : parent->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found.append(child);
        found += shown(child, name);
    }
    std::sort(found.begin(), found.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    return found;
}

inline void click(QQuickWindow *window, QQuickItem *target)
{
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace QuickItems
