// The shared QML pieces from the Velmo module, loaded offscreen: the cards and the pill button
// paint their styles, and in a window the mouse wheel goes to the innermost list that can move.

#include "velmo_styles.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// A page of 300 px over 1100 px (offsets 0..800) whose first 100 px are a row of 400 px over
// 600 px (offsets 0..200).
constexpr char nestedLists[] =
    "import QtQuick\n"
    "import Velmo.Ui\n"
    "Window {\n"
    "    width: 400; height: 300\n"
    "    VelmoListView {\n"
    "        objectName: \"page\"\n"
    "        anchors.fill: parent\n"
    "        model: 1\n"
    "        delegate: Column {\n"
    "            width: 400\n"
    "            VelmoListView {\n"
    "                objectName: \"row\"\n"
    "                width: 400; height: 100\n"
    "                orientation: ListView.Horizontal\n"
    "                model: 6\n"
    "                delegate: Rectangle { width: 100; height: 100; border.width: 1 }\n"
    "            }\n"
    "            Rectangle { width: 400; height: 1000 }\n"
    "        }\n"
    "    }\n"
    "}\n";

} // namespace

class TestVelmoScrollViews : public QObject
{
    Q_OBJECT

    QQmlEngine _engine;

    std::unique_ptr<QObject> create(const QByteArray &qml)
    {
        QQmlComponent component(&_engine);
        component.setData(qml, QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning().noquote() << component.errorString();
        return object;
    }

private Q_SLOTS:
    void initTestCase() { _engine.addImportPath(u"qrc:/qt/qml"_s); }

    void cardsPaintTheirStyle_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<qreal>("radius");

        QTest::newRow("glass, light, highlighted")
            << "GlassCard { width: 200; height: 100; highlight: true; isLight: true }"_ba
            << VelmoStyles::glassCard(true, true).fill << 24.0;
        QTest::newRow("glass, dark") << "GlassCard { width: 200; height: 100 }"_ba << VelmoStyles::glassCard().fill
                                     << 24.0;
        QTest::newRow("subtle outline, light") << "SubtleOutlineCard { width: 200; height: 100; isLight: true }"_ba
                                               << VelmoStyles::subtleOutlineCard(true).fill << 20.0;
        // The pill's ends are fully rounded: its radius is capped at half its height.
        QTest::newRow("pill button") << "PillButton { text: \"Play\"; width: 120; height: 40 }"_ba
                                     << VelmoStyles::pillButton().fill << 20.0;
    }

    void cardsPaintTheirStyle()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QColor, fill);
        QFETCH(qreal, radius);

        const auto object = create("import QtQuick\nimport Velmo.Ui\n" + declaration);
        QVERIFY(object);
        auto *body = findItem(qobject_cast<QQuickItem *>(object.get()), u"cardBody"_s);
        QVERIFY(body);
        QCOMPARE(body->property("color").value<QColor>().rgba(), fill.rgba());
        QCOMPARE(body->property("radius").toReal(), radius);
    }

    void wheelGoesToTheInnermostListThatCanMove_data()
    {
        // Steps run in order on one window: where the pointer is, the wheel, and where the page
        // and the row are once the glides end. One notch is 60 px.
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<QPoint>>("angleDeltas");
        QTest::addColumn<QList<bool>>("shift");
        QTest::addColumn<QList<QPointF>>("pageAndRow");

        const QPoint down(0, -120);
        const QPoint up(0, 120);
        QTest::newRow("row inside a page")
            << QList<QPoint>{{50, 50}, {50, 20}, {50, 20}, {50, 20}, {50, 20}, {50, 20}, {50, 20}}
            << QList<QPoint>{down, down, down, down, down, up, up}
            << QList<bool>{false, true, true, true, true, false, true}
            << QList<QPointF>{
                   {60, 0},   // plain wheel over the row: the row cannot move that way, the page glides
                   {60, 60},  // Shift: the row glides
                   {60, 120}, //
                   {60, 180}, //
                   {60, 200}, // the row reaches its end
                   {0, 200},  // plain wheel up: the page again
                   {0, 140},  // Shift up: the row can move back
               };
    }

    void wheelGoesToTheInnermostListThatCanMove()
    {
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<QPoint>, angleDeltas);
        QFETCH(QList<bool>, shift);
        QFETCH(QList<QPointF>, pageAndRow);

        std::unique_ptr<QObject> object = create(nestedLists);
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *page = findItem(window->contentItem(), u"page"_s);
        QQuickItem *row = findItem(window->contentItem(), u"row"_s);
        QVERIFY(page && row);

        for (qsizetype step = 0; step < points.size(); ++step) {
            const QPointF at = points.at(step);
            QWheelEvent event(at, window->mapToGlobal(at), {}, angleDeltas.at(step), Qt::NoButton,
                              shift.at(step) ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &event);
            QTRY_COMPARE(page->property("contentY").toReal(), pageAndRow.at(step).x());
            QTRY_COMPARE(row->property("contentX").toReal(), pageAndRow.at(step).y());
        }
    }

    void aWheelNobodyCanUseMovesNothing_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("shift");

        // Shift on a vertical page takes the horizontal movement, which a plain wheel has none of.
        QTest::newRow("Shift over the page") << QPoint(50, 200) << true;
        // Up at the top over the row: the row has the wrong axis, the page is at its start.
        QTest::newRow("up at the top over the row") << QPoint(50, 50) << false;
    }

    void aWheelNobodyCanUseMovesNothing()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, shift);

        std::unique_ptr<QObject> object = create(nestedLists);
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *page = findItem(window->contentItem(), u"page"_s);
        QVERIFY(page);

        // Qt's own wheel handling, had it run, would have started moving the page.
        const QPoint wheel = shift ? QPoint(0, -120) : QPoint(0, 120);
        QWheelEvent event(at, window->mapToGlobal(QPointF(at)), {}, wheel, Qt::NoButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
        QVERIFY(!event.isAccepted());
        QVERIFY(!page->property("moving").toBool());
        QCOMPARE(page->property("contentY").toReal(), 0.0);
    }

    void dragScrollsWithTheMouse()
    {
        std::unique_ptr<QObject> object = create(nestedLists);
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem *page = findItem(window->contentItem(), u"page"_s);
        QVERIFY(page);

        QPoint at(200, 250);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int move = 0; move < 10; ++move) {
            at.ry() -= 15;
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QTRY_VERIFY(page->property("contentY").toReal() > 50);
    }
};

QTEST_MAIN(TestVelmoScrollViews)
#include "tst_velmo_scroll_views.moc"
