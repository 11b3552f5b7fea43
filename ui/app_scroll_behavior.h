#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QWheelEvent;

// The arithmetic of a wheel glide, kept apart from Qt Quick so it can be checked directly.
// Offsets follow the scrollable's own axis: a positive delta moves towards the end.
class WheelGlide
{
public:
    struct Extent
    {
        qreal min = 0;
        qreal max = 0;
    };

    // Pixels per notch as Qt's own scroll areas count them: wheelScrollLines lines of 20 px.
    // angleDelta is in eighths of a degree (120 per notch) and positive when the wheel turns
    // away from the user, which scrolls back towards the start, hence the sign flip.
    [[nodiscard]] static QPointF wheelPixels(QPoint angleDelta, int scrollLines);

    // A vertical area takes the vertical movement and, with Shift, the horizontal one; a
    // horizontal area the other way round. Reversed areas negate it.
    [[nodiscard]] static qreal axisDelta(QPointF pixels, bool horizontal, bool shift, bool reversed);

    [[nodiscard]] static qreal clamp(qreal offset, Extent extent);

    // False for a zero delta and for an area already at its end in that direction.
    [[nodiscard]] static bool canMove(qreal current, qreal delta, Extent extent);

    // Quick steps in one direction add up on the running target; a change of direction or an
    // idle area starts from where the content is now.
    [[nodiscard]] qreal baseOffset(qreal current, qreal delta) const;

    // Starts a glide: returns its generation; target() holds where it heads.
    quint64 begin(qreal current, qreal delta, Extent extent);

    // A glide reached its end. Only the newest one clears the target, so an older glide that
    // ends late cannot break the adding up of a later burst of steps.
    void end(quint64 generation);

    void cancel() { _target.reset(); }

    [[nodiscard]] std::optional<qreal> target() const { return _target; }
    [[nodiscard]] qreal lastDelta() const { return _lastDelta; }
    [[nodiscard]] quint64 generation() const { return _generation; }

private:
    std::optional<qreal> _target;
    qreal _lastDelta = 0;
    quint64 _generation = 0;
};

// Replaces the mouse wheel's jumpy steps on one Flickable (ListView, GridView) with short glides.
// Declared inside the Flickable it attaches to it by itself: `SmoothWheel {}`.
//
// Routing: Qt Quick offers a wheel event to the items under the pointer, innermost first, until
// one accepts it. This object filters the wheel events of its flickable: a mouse wheel event it
// can use is taken and glided; one it cannot use (zero delta on this axis, already at the end)
// is passed on to the enclosing areas, without Qt's own wheel scrolling of this flickable. So
// the innermost area that can move in that direction takes the wheel, and a horizontal row that
// cannot move lets the page scroll. Trackpad and touch scrolling stay with Qt's own handling.
class SmoothWheel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged FINAL)
    // Derived from the flickable's flickableDirection until set.
    Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal RESET resetHorizontal NOTIFY horizontalChanged FINAL)
    // Qt's content offsets already follow the screen, so this is only for an area whose offset
    // runs against its visual direction.
    Q_PROPERTY(bool reversed READ reversed WRITE setReversed NOTIFY reversedChanged FINAL)
    Q_PROPERTY(bool gliding READ gliding NOTIFY glidingChanged FINAL)

public:
    static constexpr int glideMilliseconds = 220;

    explicit SmoothWheel(QObject *parent = nullptr);
    ~SmoothWheel() override;

    [[nodiscard]] QQuickItem *flickable() const { return _flickable; }
    void setFlickable(QQuickItem *flickable);
    [[nodiscard]] bool horizontal() const;
    void setHorizontal(bool horizontal);
    void resetHorizontal();
    [[nodiscard]] bool reversed() const { return _reversed; }
    void setReversed(bool reversed);
    [[nodiscard]] bool gliding() const { return _glide.target().has_value(); }

    // Only wheel events of a mouse: a notched delta, no pixel delta and no scroll phase
    // (trackpads report those), from a device that is not a touchpad.
    [[nodiscard]] static bool isMouseWheel(const QWheelEvent &event);

    [[nodiscard]] qreal delta(const QWheelEvent &event) const;
    [[nodiscard]] bool canScroll(const QWheelEvent &event) const;
    void scroll(const QWheelEvent &event);

    // The same in offset pixels along this area's axis, for QML and tests.
    Q_INVOKABLE bool canScroll(qreal delta) const;
    Q_INVOKABLE void scroll(qreal delta);

    [[nodiscard]] qreal offset() const;
    [[nodiscard]] WheelGlide::Extent extent() const;
    [[nodiscard]] const WheelGlide &glide() const { return _glide; }
    // The running glide animation, or null; tests step it instead of waiting.
    [[nodiscard]] QVariantAnimation *animation() const { return _animation; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void flickableChanged();
    void horizontalChanged();
    void reversedChanged();
    void glidingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void _stopGlide();

private:
    [[nodiscard]] bool _extentsKnown() const;
    void _setOffset(qreal offset);
    void _notifyGliding(bool wasGliding);

    QPointer<QQuickItem> _flickable;
    QPointer<QVariantAnimation> _animation;
    WheelGlide _glide;
    std::optional<bool> _horizontal;
    bool _reversed = false;
};
