// The video output draws libmpv's frames into a real window (under Xvfb), and moves between
// places in the view without losing its render context.

#include "playback_engine.h"
#include "playback_video_output.h"
#include "video_slot.h"
#include "tests/support/demo_portal_process.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

constexpr int startTimeoutMs = 20000;

struct Rgb
{
    int red, green, blue;
};

Rgb colourAt(const QImage &image, double x, double y)
{
    const QColor colour = image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
    return {colour.red(), colour.green(), colour.blue()};
}

} // namespace

class TestVideoOutput : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-playback-engine-portal"_s, &error), qPrintable(error));
    }

    // The film's first picture is a set of colour bars: in its upper part, left to right, grey,
    // yellow, cyan, green, magenta, red and blue. Finding them where they belong also shows the
    // picture is not upside down (its lower part holds other colours).
    void drawsTheFilmAndKeepsDrawingAfterMovingToAnotherSlot()
    {
        QQuickWindow window;
        window.resize(640, 360);
        window.setColor(Qt::black);
        auto *first = new VideoSlot(window.contentItem());
        first->setSize({640, 360});
        VideoSlot second(window.contentItem());
        second.setSize({320, 180});

        PlaybackEngine engine({{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY(engine.isValid());
        auto *video = new PlaybackVideoOutput(&engine);
        first->setVideo(video);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(QTest::qWaitFor([&] { return engine.hasVideoOutput(); }, startTimeoutMs),
                 "the render context was never made");
        QTRY_COMPARE_WITH_TIMEOUT(engine.readProperty("vo"), u"libmpv"_s, startTimeoutMs);

        // Hardware decoders the machine lacks are tried and given up quietly.
        QSignalSpy errors(&engine, &PlaybackEngine::error);
        engine.open(_portal.httpBase() + u"/media/"_s + DemoCatalog::filmWithTracksMp4());
        QVERIFY(QTest::qWaitFor([&] { return engine.isPlaying() && engine.position() > 0.5; }, startTimeoutMs));
        engine.pause();
        QVERIFY(QTest::qWaitFor([&] { return !engine.isPlaying(); }, startTimeoutMs));
        QTest::qWait(300); // the last frame reaches the window
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));

        const auto expectBars = [](const QImage &image) {
            const Rgb yellow = colourAt(image, 3.5 / 14, 0.3);
            const Rgb cyan = colourAt(image, 5.5 / 14, 0.3);
            const Rgb magenta = colourAt(image, 9.5 / 14, 0.3);
            const Rgb blue = colourAt(image, 13.5 / 14, 0.3);
            QVERIFY2(yellow.red > 140 && yellow.green > 140 && yellow.blue < 90, "no yellow bar");
            QVERIFY2(cyan.red < 90 && cyan.green > 140 && cyan.blue > 140, "no cyan bar");
            QVERIFY2(magenta.red > 140 && magenta.green < 90 && magenta.blue > 140, "no magenta bar");
            QVERIFY2(blue.red < 90 && blue.green < 90 && blue.blue > 140, "no blue bar");
        };
        expectBars(window.grabWindow().copy(0, 0, 640, 360));
        if (QTest::currentTestFailed())
            return;

        // The slot goes away before the next one takes the output (one view closes, then the
        // next opens): the same output, with the same render context, goes on drawing there.
        delete first;
        QTest::qWait(100); // the scene graph syncs without the slot
        second.setVideo(video);
        QCOMPARE(video->parentItem(), &second);
        QVERIFY(video->isVisible());
        QCOMPARE(video->size(), QSizeF(320, 180));
        engine.seek(0.2);
        QTest::qWait(500);
        expectBars(window.grabWindow().copy(0, 0, 320, 180));
        delete video;
    }
};

QTEST_MAIN(TestVideoOutput)
#include "tst_video_output.moc"
