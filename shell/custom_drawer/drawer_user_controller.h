#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QVector>
#include <QtQml/qqmlregistration.h>

// The drawer mechanics behind the main screen. The view is a horizontal strip: the drawer
// (drawerWidth wide) on the left, the current screen (one viewport wide) on the right. The strip's
// scroll position is 0 when the drawer is fully open and drawerWidth when it is fully closed.
// The view reports every position it scrolls to; this object keeps the open flag and the menu
// icon in step and tells the view where to scroll (open, close, snap after a drag).
class DrawerUserController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal drawerWidth READ drawerWidth WRITE setDrawerWidth NOTIFY drawerWidthChanged FINAL)
    Q_PROPERTY(qreal scrollPosition READ scrollPosition WRITE setScrollPosition NOTIFY scrollPositionChanged FINAL)
    Q_PROPERTY(qreal menuIconValue READ menuIconValue NOTIFY menuIconValueChanged FINAL)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged FINAL)

public:
    // Release speeds (px/s) below this count as a slow drag: the strip settles on the nearer page.
    static constexpr qreal minFlingVelocity = 365.0;
    static constexpr int scrollDurationMs = 400;

    explicit DrawerUserController(QObject *parent = nullptr);

    [[nodiscard]] qreal drawerWidth() const { return _drawerWidth; }
    void setDrawerWidth(qreal width);
    [[nodiscard]] qreal scrollPosition() const { return _scrollPosition; }
    void setScrollPosition(qreal position);
    // 0 in the open state (arrow), 1 in the closed state (menu symbol).
    [[nodiscard]] qreal menuIconValue() const { return _menuIconValue; }
    [[nodiscard]] bool isOpen() const { return _isOpen; }

    // Where the strip settles after a drag released at position with velocity (px/s, positive
    // towards closed). The strip pages are one viewport wide, the last page cut short at
    // drawerWidth: a slow release settles on the nearer page, a fling moves on in its direction.
    [[nodiscard]] Q_INVOKABLE qreal snapTarget(qreal position, qreal velocity, qreal viewportWidth) const;

    // A finger or mouse drag of the strip: positions reported in between are sampled for the
    // release speed (only the last moments count, so a drag that stopped before release settles
    // on the nearer page), and the release asks the view to scroll to snapTarget.
    Q_INVOKABLE void beginDrag();
    Q_INVOKABLE void endDrag(qreal viewportWidth);

    // The menu button: opens unless the drawer is fully open, in which case it closes.
    Q_INVOKABLE void onDrawerClick();
    // A tap on the covered screen or Escape: closes unless already closed.
    Q_INVOKABLE void close();
    // Choosing an entry closes the drawer, then asks for the screen.
    Q_INVOKABLE void selectEntry(int drawerIndex);

Q_SIGNALS:
    void drawerWidthChanged();
    void scrollPositionChanged();
    void menuIconValueChanged();
    void isOpenChanged();
    // The view scrolls the strip to target: animated over scrollDurationMs, or at once.
    void scrollRequested(qreal target, bool animated);
    void drawerSelect(int drawerIndex);

private:
    void setMenuIconValue(qreal value);
    void setIsOpen(bool open);

    struct DragSample
    {
        qint64 ms;
        qreal position;
    };
    [[nodiscard]] qreal releaseVelocity() const;

    QElapsedTimer _dragClock;
    QVector<DragSample> _dragSamples;
    bool _dragging = false;
    qreal _drawerWidth = 0;
    qreal _scrollPosition = 0;
    qreal _menuIconValue = 1;
    bool _isOpen = false;
};
