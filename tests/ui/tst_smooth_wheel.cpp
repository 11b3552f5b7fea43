// Wheel glides: which wheel movement an area takes, when it may move, how quick steps add up,
// and the glide on a real Flickable stepped through its animation instead of waited for.

#include "app_scroll_behavior.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStyleHints>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds a wheel event whose defaults describe a plain mouse: no pixel delta, no scroll phase and
// the primary pointing device. Tests change one of these to imitate a trackpad. The event keeps
// only a pointer to `device`, so the device has to outlive it.
QWheelEvent wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint pixelDelta = {},
                  Qt::ScrollPhase phase = Qt::NoScrollPhase,
                  const QPointingDevice *device = QPointingDevice::primaryPointingDevice())
{
    return QWheelEvent({10, 10}, {10, 10}, pixelDelta, angleDelta, Qt::NoButton, modifiers, phase, false,
                       Qt::MouseEventNotSynthesized, device);
}

// Qt counts a wheel in eighths of a degree, and 120 of them make the usual notch of 15 degrees. A
// negative y means the wheel was turned down.
constexpr QPoint notchDown(0, -120);
constexpr QPoint notchUp(0, 120);

} // namespace

// The tests go from the inside out: WheelGlide's arithmetic with plain numbers, then SmoothWheel's
// reading of events and of its flickable, and last whole glides on a real Flickable. No test waits
// for time to pass, because the animation is set to the moment wanted.
class TestSmoothWheel : public QObject
{
    Q_OBJECT

    QQmlEngine _engine;

    // A 100 px high view over 1000 px of content: offsets 0..900. Owns its SmoothWheel.
    std::unique_ptr<QQuickItem> makeFlickable()
    {
        QQmlComponent component(&_engine);
        component.setData(u"import QtQuick\nimport Velmo.Ui\nFlickable { width: 100; height: 100; "
                          "contentWidth: 100; contentHeight: 1000; SmoothWheel { objectName: \"wheel\" } }"_s.toUtf8(),
                          QUrl());
        // create() returns null when the QML has errors, and the cast passes that on. Callers
        // check the result with QVERIFY; the warning tells them why it is null.
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qWarning() << component.errors();
        return item;
    }

    // Relies on the object name given in makeFlickable(), and gives null for a flickable without
    // such a child.
    static SmoothWheel *wheelOf(QQuickItem *flickable) { return flickable->findChild<SmoothWheel *>(u"wheel"_s); }

    // Jumps the running animation to its full duration, which applies the last value and ends the
    // glide within the call. A failed QVERIFY leaves only this helper, not the test that called
    // it.
    static void finishGlide(SmoothWheel *wheel)
    {
        QVERIFY(wheel->animation());
        wheel->animation()->setCurrentTime(SmoothWheel::glideMilliseconds);
    }

private Q_SLOTS:
    // Set once before all tests, because the value otherwise comes from the desktop's settings and
    // the expected pixels would change with it. One notch then moves 3 * 20 = 60 px.
    void initTestCase()
    {
        // The tables count 3 lines of 20 px per notch.
        QGuiApplication::styleHints()->setWheelScrollLines(3);
    }

    // A positive result raises the content offset, so turning the wheel down (-120) gives +60.
    // Shift swaps the wheel axis that is read, and `reversed` flips the sign afterwards. Half a
    // notch gives half the distance: 60 / 120 * 60 = 30.
    void deltaFollowsAxisShiftAndDirection_data()
    {
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<qreal>("expected");

        const QPoint tiltRight(-120, 0); // one notch of a tilt wheel towards the right
        QTest::newRow("vertical list, wheel down") << notchDown << false << false << false << 60.0;
        QTest::newRow("vertical list, wheel up") << notchUp << false << false << false << -60.0;
        QTest::newRow("vertical list ignores tilt") << tiltRight << false << false << false << 0.0;
        QTest::newRow("vertical list, Shift takes tilt") << tiltRight << false << true << false << 60.0;
        QTest::newRow("vertical list, Shift ignores wheel") << notchDown << false << true << false << 0.0;
        QTest::newRow("horizontal row takes tilt") << tiltRight << true << false << false << 60.0;
        QTest::newRow("horizontal row ignores plain wheel") << notchDown << true << false << false << 0.0;
        QTest::newRow("horizontal row, Shift takes wheel") << notchDown << true << true << false << 60.0;
        QTest::newRow("reversed list negates") << notchDown << false << false << true << -60.0;
        QTest::newRow("reversed row with Shift negates") << notchDown << true << true << true << -60.0;
        QTest::newRow("half a notch") << QPoint(0, -60) << false << false << false << 30.0;
    }

    void deltaFollowsAxisShiftAndDirection()
    {
        QFETCH(QPoint, angleDelta);
        QFETCH(bool, horizontal);
        QFETCH(bool, shift);
        QFETCH(bool, reversed);
        QFETCH(qreal, expected);

        // The arithmetic alone, with the line count passed in instead of read from the style
        // hints.
        QCOMPARE(WheelGlide::axisDelta(WheelGlide::wheelPixels(angleDelta, 3), horizontal, shift, reversed), expected);

        // The same through the QML type reading a real event.
        SmoothWheel smoothWheel;
        // No flickable is set here, so the axis has to be given by hand.
        smoothWheel.setHorizontal(horizontal);
        smoothWheel.setReversed(reversed);
        QCOMPARE(smoothWheel.delta(wheel(angleDelta, shift ? Qt::ShiftModifier : Qt::NoModifier)), expected);
    }

    // The new offset is clamped to the range before it is compared with the current one. From 899
    // a step of 60 would reach 959, is cut to 900 and still moves by 1; from 900 the same step is
    // cut to 900 and moves nothing. A maximum of -40, from content shorter than its view, leaves
    // no room at all.
    void canMoveOnlyWhenTheClampedOffsetChanges_data()
    {
        QTest::addColumn<qreal>("current");
        QTest::addColumn<qreal>("delta");
        QTest::addColumn<qreal>("max");
        QTest::addColumn<bool>("expected");

        QTest::newRow("middle, down") << 400.0 << 60.0 << 900.0 << true;
        QTest::newRow("middle, up") << 400.0 << -60.0 << 900.0 << true;
        QTest::newRow("zero delta") << 400.0 << 0.0 << 900.0 << false;
        QTest::newRow("already at the end") << 900.0 << 60.0 << 900.0 << false;
        QTest::newRow("at the end, up") << 900.0 << -60.0 << 900.0 << true;
        QTest::newRow("already at the start") << 0.0 << -60.0 << 900.0 << false;
        QTest::newRow("a little short of the end") << 899.0 << 60.0 << 900.0 << true;
        QTest::newRow("content shorter than the view") << 0.0 << 60.0 << -40.0 << false;
    }

    void canMoveOnlyWhenTheClampedOffsetChanges()
    {
        QFETCH(qreal, current);
        QFETCH(qreal, delta);
        QFETCH(qreal, max);
        QFETCH(bool, expected);
        QCOMPARE(WheelGlide::canMove(current, delta, {0, max}), expected);
    }

    // The first row is the one that is accepted; each later row changes a single property of it,
    // so a failure points to the check concerned.
    void onlyMouseWheelsAreTaken_data()
    {
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("touchpad");
        QTest::addColumn<bool>("expected");

        QTest::newRow("mouse notch") << notchDown << QPoint() << int(Qt::NoScrollPhase) << false << true;
        QTest::newRow("trackpad pixels") << notchDown << QPoint(0, -7) << int(Qt::NoScrollPhase) << false << false;
        QTest::newRow("trackpad phase") << notchDown << QPoint() << int(Qt::ScrollUpdate) << false << false;
        QTest::newRow("touchpad device") << notchDown << QPoint() << int(Qt::NoScrollPhase) << true << false;
        QTest::newRow("no angle") << QPoint() << QPoint() << int(Qt::NoScrollPhase) << false << false;
    }

    void onlyMouseWheelsAreTaken()
    {
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        QFETCH(int, phase);
        QFETCH(bool, touchpad);
        QFETCH(bool, expected);

        // Declared ahead of the event that points to it. Its type is what matters: the touchpad
        // row has the same angle, pixels and phase as the accepted mouse notch.
        const QPointingDevice pad(u"pad"_s, 99, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 0);
        const QPointingDevice *device = touchpad ? &pad : QPointingDevice::primaryPointingDevice();
        const QWheelEvent event = wheel(angleDelta, Qt::NoModifier, pixelDelta, Qt::ScrollPhase(phase), device);
        QCOMPARE(SmoothWheel::isMouseWheel(event), expected);

        // A flickable that could move still leaves anything but a mouse wheel alone.
        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        // The flickable stands at offset 0 with 900 px below it, so a refusal can only come from
        // the kind of event.
        QCOMPARE(wheelOf(flickable.get())->canScroll(event), expected);
    }

    void stepsBuildTheTarget_data()
    {
        // Each step: the offset the content has reached when the step comes, and the step.
        QTest::addColumn<QList<QPointF>>("steps");
        QTest::addColumn<qreal>("target");

        // The content has only reached 20 and 45, but each step in the same direction adds to the
        // previous target: 100, 200, 300.
        QTest::newRow("three quick steps add up") << QList<QPointF>{{0, 100}, {20, 100}, {45, 100}} << 300.0;
        // A change of direction drops the old target: 87.5 - 60 = 27.5, not 100 - 60 = 40.
        QTest::newRow("a step up during a downward glide starts from the content")
            << QList<QPointF>{{0, 100}, {87.5, -60}} << 27.5;
        // The two upward steps aim at 400 and then 300. The downward one forgets both and counts
        // from the content: 460 + 50 = 510.
        QTest::newRow("a step down during an upward glide starts from the content")
            << QList<QPointF>{{500, -100}, {490, -100}, {460, 50}} << 510.0;
        // The first step already aims at 900, and the second would make it 1000, so the sum is
        // clamped as well.
        QTest::newRow("quick steps stop at the end") << QList<QPointF>{{800, 100}, {810, 100}} << 900.0;
        QTest::newRow("quick steps stop at the start") << QList<QPointF>{{50, -100}, {40, -100}} << 0.0;
    }

    void stepsBuildTheTarget()
    {
        QFETCH(QList<QPointF>, steps);
        QFETCH(qreal, target);

        WheelGlide glide;
        for (const QPointF &step : steps)
            glide.begin(step.x(), step.y(), {0, 900});
        // -1 lies outside the range 0..900, so a missing target cannot pass for an expected one.
        QCOMPARE(glide.target().value_or(-1), target);
        // The step as it was given, not what clamping left of it: at the end of the range it is
        // still 100.
        QCOMPARE(glide.lastDelta(), steps.constLast().y());
    }

    // begin() hands out a rising number for each glide, and end() clears the target only when
    // given the newest one. Without that, an older animation reporting its end late would wipe the
    // target that later steps are still adding to.
    void onlyTheNewestGlideClearsTheTarget()
    {
        WheelGlide glide;
        const quint64 first = glide.begin(0, 100, {0, 900});
        const quint64 second = glide.begin(30, 100, {0, 900});
        QCOMPARE_NE(first, second);

        glide.end(first); // an older glide ending late
        QCOMPARE(glide.target().value_or(-1), 200.0);
        QCOMPARE(glide.begin(60, 100, {0, 900}), second + 1);
        QCOMPARE(glide.target().value_or(-1), 300.0); // still adding up

        // This is the number of the latest begin(), so now the target does go.
        glide.end(second + 1);
        QVERIFY(!glide.target());
        glide.begin(300, 100, {0, 900});
        QCOMPARE(glide.target().value_or(-1), 400.0); // a new burst starts from the content
    }

    // The axis follows the orientation of a list, the flow of a grid and, for a plain Flickable,
    // the side on which the content is larger than the view.
    void axisComesFromTheFlickable_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<bool>("horizontal");

        QTest::newRow("vertical list") << u"ListView { width: 100; height: 100 }"_s << false;
        QTest::newRow("horizontal list") << u"ListView { width: 100; height: 100; orientation: ListView.Horizontal }"_s
                                         << true;
        QTest::newRow("grid flowing top to bottom")
            << u"GridView { width: 100; height: 100; flow: GridView.FlowTopToBottom }"_s << true;
        QTest::newRow("automatic, wider content")
            << u"Flickable { width: 100; height: 100; contentWidth: 500; contentHeight: 100 }"_s << true;
        QTest::newRow("automatic, taller content")
            << u"Flickable { width: 100; height: 100; contentWidth: 100; contentHeight: 500 }"_s << false;
    }

    void axisComesFromTheFlickable()
    {
        QFETCH(QString, declaration);
        QFETCH(bool, horizontal);

        QQmlComponent component(&_engine);
        component.setData(u"import QtQuick\n"_s.append(declaration).toUtf8(), QUrl());
        std::unique_ptr<QQuickItem> flickable(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(flickable, qPrintable(component.errorString()));

        // Declared after the flickable, so it is destroyed first and does not outlive the item it
        // was given.
        SmoothWheel smoothWheel;
        smoothWheel.setFlickable(flickable.get());
        QCOMPARE(smoothWheel.horizontal(), horizontal);
        // A value set by hand wins over the one derived from the flickable until it is reset.
        // Setting the opposite makes sure that the two differ in every row.
        smoothWheel.setHorizontal(!horizontal);
        QCOMPARE(smoothWheel.horizontal(), !horizontal);
        smoothWheel.resetHorizontal();
        QCOMPARE(smoothWheel.horizontal(), horizontal);
    }

    void canScrollReadsTheFlickable_data()
    {
        // A property of the flickable changed after creation, the offset, the wheel.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<bool>("expected");

        QTest::newRow("top, down") << QByteArray() << QVariant() << 0.0 << notchDown << true;
        QTest::newRow("top, up") << QByteArray() << QVariant() << 0.0 << notchUp << false;
        QTest::newRow("already at the end") << QByteArray() << QVariant() << 900.0 << notchDown << false;
        // The margin moves the end from 900 to 930, so there are still 30 px to go.
        QTest::newRow("bottom margin left") << "bottomMargin"_ba << QVariant(30) << 900.0 << notchDown << true;
        QTest::newRow("not interactive") << "interactive"_ba << QVariant(false) << 0.0 << notchDown << false;
        QTest::newRow("no size yet") << "height"_ba << QVariant(0) << 0.0 << notchDown << false;
    }

    void canScrollReadsTheFlickable()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(qreal, contentY);
        QFETCH(QPoint, angleDelta);
        QFETCH(bool, expected);

        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        // setProperty() returns false for a property the item does not declare, so a misspelt name
        // in the table fails here instead of testing an unchanged flickable. Rows with an empty
        // name change nothing.
        if (!property.isEmpty())
            QVERIFY(flickable->setProperty(property.constData(), value));
        flickable->setProperty("contentY", contentY);
        QCOMPARE(wheelOf(flickable.get())->canScroll(wheel(angleDelta)), expected);
    }

    // The animation is not stepped between the calls, so the content has had no time to follow.
    // The 300 px can only come from adding each step to the target of the one before.
    void quickStepsGlideThreeTimesAsFar()
    {
        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        SmoothWheel *smoothWheel = wheelOf(flickable.get());
        for (int step = 0; step < 3; ++step)
            smoothWheel->scroll(100);
        QVERIFY(smoothWheel->gliding());
        // Ending the animation must both place the content on the target and clear the gliding
        // state, which are checked in turn.
        finishGlide(smoothWheel);
        QCOMPARE(flickable->property("contentY").toReal(), 300.0);
        QVERIFY(!smoothWheel->gliding());
    }

    void reversingMidGlideStartsFromTheContent()
    {
        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        SmoothWheel *smoothWheel = wheelOf(flickable.get());
        smoothWheel->scroll(100);
        // Half-way through the time an ease-out cubic has covered 1 - 0.5^3 of the way.
        smoothWheel->animation()->setCurrentTime(SmoothWheel::glideMilliseconds / 2);
        QCOMPARE(flickable->property("contentY").toReal(), 87.5);

        // Counted from where the content is, 87.5 - 60 = 27.5, so the view turns round at once
        // instead of first going on towards 40.
        smoothWheel->scroll(-60);
        QCOMPARE(smoothWheel->glide().target().value_or(-1), 27.5);
        finishGlide(smoothWheel);
        QCOMPARE(flickable->property("contentY").toReal(), 27.5);
    }

    // Each row sends the same notch down; only the offset and the pixel delta decide whether it is
    // taken.
    void theFilterTakesOnlyWheelsItCanUse_data()
    {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<bool>("taken");

        QTest::newRow("mouse wheel with room to move") << 0.0 << QPoint() << true;
        QTest::newRow("mouse wheel at the end is passed on") << 900.0 << QPoint() << false;
        QTest::newRow("trackpad is left to Qt") << 0.0 << QPoint(0, -40) << false;
    }

    void theFilterTakesOnlyWheelsItCanUse()
    {
        QFETCH(qreal, contentY);
        QFETCH(QPoint, pixelDelta);
        QFETCH(bool, taken);

        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        flickable->setProperty("contentY", contentY);
        SmoothWheel *smoothWheel = wheelOf(flickable.get());
        QWheelEvent event = wheel(notchDown, Qt::NoModifier, pixelDelta);
        // Cleared beforehand, so an event found accepted afterwards was accepted during delivery.
        event.ignore();
        // Sent to the flickable itself, so the event passes through the filters installed on it
        // without needing a window.
        QCoreApplication::sendEvent(flickable.get(), &event);
        QCOMPARE(smoothWheel->gliding(), taken);
        // A taken wheel is accepted and aims one notch of 60 px further. In the trackpad row only
        // the absence of a glide is checked, because Flickable is then free to handle the event in
        // its own way.
        if (taken) {
            QVERIFY(event.isAccepted());
            QCOMPARE(smoothWheel->glide().target().value_or(-1), contentY + 60);
        } else if (pixelDelta.isNull()) {
            QVERIFY(!event.isAccepted()); // the enclosing area gets its turn
            QCOMPARE(flickable->property("contentY").toReal(), contentY);
        }
    }

    void aDragStopsTheGlide()
    {
        const auto flickable = makeFlickable();
        QVERIFY(flickable);
        SmoothWheel *smoothWheel = wheelOf(flickable.get());
        smoothWheel->scroll(100);
        QVERIFY(smoothWheel->gliding());
        // Emits the signal a Flickable sends when the user starts to move it, which spares the
        // test a simulated drag.
        QMetaObject::invokeMethod(flickable.get(), "movementStarted");
        QVERIFY(!smoothWheel->gliding());
        // The animation has to be gone as well, or it would go on writing offsets against the
        // user's finger.
        QVERIFY(!smoothWheel->animation());
    }
};

// Unlike a guiless main, this creates a GUI application, which the style hints and the Quick items
// need.
QTEST_MAIN(TestSmoothWheel)
#include "tst_smooth_wheel.moc"
