// Figures of the player, run under a display (Xvfb is enough): open to the first drawn frame for
// a local file and for the demo live channel, CPU while paused, memory of one player, and memory
// over 50 open/close cycles of the player screen. Prints one line per figure.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_player

#include "playback_engine.h"
#include "process_status.h"
#include "playback_video_output.h"
#include "velmo_mova_player_screen.h"
#include "video_slot.h"
#include "window_benchmark.h"
#include "tests/support/demo_portal_process.h"
#include "tests/support/playback_services_fixture.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int timeoutMs = 30000;
constexpr int cycles = 50;
// No sound device needed, no youtube-dl hook.
const PlaybackEngine::OptionList quietOptions{{"ao", "null"}, {"ytdl", "no"}};

double residentMegabytes()
{
    return double(processStatusKilobytes("VmRSS")) / 1024.0;
}

// Opens `url` in a fresh engine drawing into `slot` and returns the milliseconds from open until
// the window has swapped the first frame drawn after the engine showed a picture.
double openToFirstFrame(QQuickWindow &window, VideoSlot &slot, const QString &url)
{
    PlaybackEngine engine(quietOptions);
    auto *video = new PlaybackVideoOutput(&engine);
    slot.setVideo(video);
    if (!QTest::qWaitFor([&] { return engine.hasVideoOutput(); }, timeoutMs))
        return -1;
    QElapsedTimer clock;
    clock.start();
    engine.open(url);
    if (!QTest::qWaitFor([&] { return engine.position() > 0.0; }, timeoutMs))
        return -1;
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    video->update();
    if (!swapped.wait(timeoutMs))
        return -1;
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    delete video;
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    prepareWindowBenchmark();
    PlaybackServicesFixture services;

    const QString portalData = u"velmo-tst-playback-engine-portal"_s;
    DemoPortalProcess portal;
    QString error;
    if (!portal.start(portalData, &error)) {
        std::fprintf(stderr, "demo portal: %s\n", qPrintable(error));
        return 1;
    }
    const QString localFilm = QDir::temp().filePath(portalData + u"/media/"_s + DemoCatalog::filmPlainMp4());
    const QString liveChannel = portal.httpBase() + u"/live/"_s + DemoCatalog::liveChannelIds().first() + u".m3u8"_s;

    QQuickWindow window;
    window.resize(1280, 720);
    window.setColor(Qt::black);
    VideoSlot slot(window.contentItem());
    slot.setSize({1280, 720});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    // The first player: memory it adds while playing (libmpv and its codecs are loaded with it), and
    // CPU while paused.
    malloc_trim(0);
    const double before = residentMegabytes();
    {
        PlaybackEngine engine(quietOptions);
        auto *video = new PlaybackVideoOutput(&engine);
        slot.setVideo(video);
        if (!QTest::qWaitFor([&] { return engine.hasVideoOutput(); }, timeoutMs))
            return 1;
        engine.open(localFilm);
        QTest::qWait(3000);
        report("memory of the first playing player (resident, added)", residentMegabytes() - before, "MB");
        engine.pause();
        QTest::qWait(1000);
        const double cpuBefore = cpuSeconds();
        QTest::qWait(5000);
        report("CPU while paused (whole process, 5 s)", (cpuSeconds() - cpuBefore) / 5.0 * 100.0, "% of a core");
        delete video;
    }

    QList<double> local, live;
    for (int i = 0; i < 5; ++i) {
        local.append(openToFirstFrame(window, slot, localFilm));
        live.append(openToFirstFrame(window, slot, liveChannel));
    }
    report("open to first drawn frame, local file (median of 5)", percentile(local, 0.5), "ms");
    report("open to first drawn frame, live channel (median of 5)", percentile(live, 0.5), "ms");

    // The player screen opened and closed again and again: its memory must not grow. Single
    // samples swing by several MB (decoder threads' heaps, GL buffers), so the medians of cycles
    // 11-20 and 41-50 are compared.
    QList<double> early, late;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        auto screen = std::make_unique<VelmoMovaPlayerScreen>();
        screen->setServices(&services.services);
        screen->setTitle(u"Demo"_s);
        screen->setUrl(localFilm);
        QSignalSpy initialized(screen.get(), &VelmoMovaPlayerScreen::initialized);
        screen->start(&window);
        slot.setVideo(screen->videoOutput());
        if (!initialized.wait(timeoutMs)) {
            std::fprintf(stderr, "cycle %d: the player did not start\n", cycle);
            return 1;
        }
        QTest::qWait(300);
        screen->leave();
        screen.reset();
        QTest::qWait(200);
        malloc_trim(0);
        if (cycle > 10 && cycle <= 20)
            early.append(residentMegabytes());
        else if (cycle > cycles - 10)
            late.append(residentMegabytes());
    }
    report("resident memory, cycles 11-20 (median)", percentile(early, 0.5), "MB");
    report("resident memory, cycles 41-50 (median)", percentile(late, 0.5), "MB");
    return 0;
}
