// Figures of the playlist screen through the real root on a playlist of 1,000,000 entries
// (VELMO_BENCH_ENTRIES sets another size), served by the demo portal over loopback; run under a
// display (Xvfb is enough):
//
// 1. Opening: the playlist opened from the root as the home screen opens one, until the window
//    has drawn what the screen shows first (the category overview, or the cards of a playlist
//    without live groups).
// 2. Smoothness: the cards of the whole playlist (what a search for "e" finds in every group)
//    scrolled at a steady number of pixels a frame (moved before each frame is drawn) for a number
//    of frames; then the same while a search keystroke is typed every 20th frame (the field
//    alternating between "e" and "ea"). Every frame's interval, from the window's frameSwapped:
//    their median, 99th percentile and longest, and how many took longer than 16.7 and 33.4 ms.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" tests/support/in_session.sh build/bench/bench_playlist_scroll [--step PIXELS]
//
// PIXELS is the distance scrolled each frame (default 30).

#include "bench_playlists.h"
#include "bench_portal.h"
#include "playlist_screen_content.h"
#include "window_benchmark.h"
#include "velmo_playlist_screen.h"
#include "tests/support/app_under_test.h"
#include "tests/support/quick_items.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int timeoutMs = 120000;
constexpr int framesScrolled = 600;
constexpr int keystrokeEvery = 20;
constexpr double defaultStep = 30.0;

int playlistEntries()
{
    const int entries = qEnvironmentVariableIntValue("VELMO_BENCH_ENTRIES");
    return entries > 0 ? entries : 1000000;
}

void fail(const char *what)
{
    std::fprintf(stderr, "bench_playlist_scroll: %s\n", what);
}

QQuickItem *rowsView(QQuickWindow *window)
{
    return QuickItems::find(window, u"playlistRows"_s);
}

bool listShows(QQuickWindow *window)
{
    const QQuickItem *rows = rowsView(window);
    return rows && rows->isVisible() && rows->property("count").toInt() > 0;
}

// Scrolls the list `step` pixels before each of `frames` frames (back to the top at its end);
// `beforeFrame` runs first, with the frame's number.
template<typename BeforeFrame>
QList<double> scroll(QQuickWindow *window, QQuickItem *rows, FrameLog &log, double step, int frames,
                     BeforeFrame beforeFrame)
{
    QEventLoop loop;
    int frame = 0;
    const QMetaObject::Connection mover = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
        if (frame == frames) {
            loop.quit();
            return;
        }
        beforeFrame(frame++);
        const double end = rows->property("originY").toDouble() + rows->property("contentHeight").toDouble()
            - rows->height();
        const double y = rows->property("contentY").toDouble() + step;
        rows->setProperty("contentY", y > end ? 0.0 : y);
        // The next frame comes whether or not anything else moves.
        window->update();
    });
    log.start();
    window->update();
    loop.exec();
    QObject::disconnect(mover);
    return log.stop();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    prepareWindowBenchmark();
    const std::optional<double> step = stepArgument(defaultStep);
    if (!step)
        return 1;

    // Generated (once) and served before the services read the portal's addresses.
    const QString path = BenchPortal::servePlaylist(playlistEntries());
    const QString address = qEnvironmentVariable("VELMO_PORTAL_HTTP_BASE") + path;
    QTemporaryDir dataDir;
    AppUnderTest::useDataFolderPastAgreement(dataDir.path());
    AppUnderTest app(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
    QQuickWindow *window = app.show();
    if (!window) {
        fail("the window did not show");
        return 1;
    }
    FrameLog log(window);
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));

    // 1. Opening.
    QElapsedTimer opening;
    opening.start();
    QVariant page;
    if (!QMetaObject::invokeMethod(window, "openPlaylist", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, address))) {
        fail("the playlist did not open");
        return 1;
    }
    VelmoPlaylistScreen *screen = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            screen = window->findChild<VelmoPlaylistScreen *>();
            return screen && showsFirstContent(*screen);
        },
        timeoutMs);
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    if (!loaded || !swapped.wait(timeoutMs)) {
        fail("the playlist did not load");
        return 1;
    }
    const double openSeconds = double(opening.nsecsElapsed()) / 1e9;

    // 2. Smoothness.
    screen->_onSearchChanged(u"e"_s);
    if (!QTest::qWaitFor([&] { return listShows(window); }, timeoutMs)) {
        fail("the cards did not show");
        return 1;
    }
    const int cards = screen->rows()->rowCount();
    QQuickItem *rows = rowsView(window); // the same list whatever is typed
    const QList<double> plain = scroll(window, rows, log, *step, framesScrolled, [](int) {});
    QList<double> keystrokeMs;
    const QList<double> typing = scroll(window, rows, log, *step, framesScrolled, [&](int frame) {
        if (frame % keystrokeEvery != keystrokeEvery - 1)
            return;
        QElapsedTimer keystroke;
        keystroke.start();
        screen->_onSearchChanged(screen->searchText() == u"e"_s ? u"ea"_s : u"e"_s);
        keystrokeMs.append(double(keystroke.nsecsElapsed()) / 1e6);
    });

    std::printf("renderer: %s, %s render loop, window %dx%d\n", log.renderer().constData(),
                log.threaded() ? "threaded" : "basic", window->width(), window->height());
    std::printf("playlist of %d entries (%s):\n", playlistEntries(), qPrintable(BenchPlaylists::playlistFile(playlistEntries())));
    report("opened from the root until its first content is drawn", openSeconds, "s");
    reportCount("cards listed for \"e\"", cards);
    std::printf("scrolled %d frames, %.0f px a frame:\n", framesScrolled, *step);
    reportIntervals(plain);
    std::printf("scrolled %d frames while typing a keystroke every %d frames:\n", framesScrolled, keystrokeEvery);
    reportIntervals(typing);
    report("keystroke, median", percentile(keystrokeMs, 0.5), "ms");
    report("keystroke, longest", percentile(keystrokeMs, 1.0), "ms");
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
