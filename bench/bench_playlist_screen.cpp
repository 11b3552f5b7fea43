// The playlist screen on a 300,000-entry playlist (VELMO_BENCH_ENTRIES sets another size): opening
// it from a portal over loopback until what it draws first is ready (download, parse, index,
// categorise; the category overview, or the cards of a playlist without live groups) with the
// process's peak memory beside the file's size, the same with the programme guide read and the
// portal sign-in saved (the guide search's channel map loads beside the playlist, and live rows
// ask the guide what is on), a refresh of the unchanged playlist, and one search keystroke as the
// screen handles it (filter, rows, view notifications). Besides, the interface thread while the
// guide cache reads a 218 MB guide: the longest it went without running its events.

#include "bench_playlists.h"
#include "bench_portal.h"
#include "playlist_screen_content.h"
#include "process_status.h"
#include "blocking_wait.h"
#include "download_transfers.h"
#include "epg_cache_service.h"
#include "preference_store.h"
#include "velmo_playlist_screen.h"
#include "tests/support/browse_services_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// How many entries the generated playlist has: 300,000, or VELMO_BENCH_ENTRIES (1000000 for the
// million-entry figures).
int playlistEntries()
{
    const int entries = qEnvironmentVariableIntValue("VELMO_BENCH_ENTRIES");
    return entries > 0 ? entries : 300000;
}

// The generated playlist, served by the demo portal over loopback.
QString servedPlaylistUrl()
{
    const QString path = BenchPortal::servePlaylist(playlistEntries());
    return qEnvironmentVariable("VELMO_PORTAL_HTTP_BASE") + path;
}


bool waitLoaded(const VelmoPlaylistScreen &screen)
{
    return QTest::qWaitFor([&] { return !screen.loading(); }, 60000);
}

// The screens' services, over the portal that servedPlaylistUrl() started.
BrowseServicesFixture &services(bool withGuide)
{
    static std::unique_ptr<BrowseServicesFixture> plain;
    static std::unique_ptr<BrowseServicesFixture> guided;
    std::unique_ptr<BrowseServicesFixture> &made = withGuide ? guided : plain;
    if (!made) {
        made = std::make_unique<BrowseServicesFixture>(Settings::fromEnvironment());
        if (withGuide) {
            blockingWait(made->services.appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
            EpgCacheService &guide = made->guide.guideCache();
            guide.initialize();
            if (!QTest::qWaitFor([&] { return guide.isLoaded(); }, 60000))
                qFatal("The programme guide did not load");
        }
    }
    return *made;
}

void open(benchmark::State &state, bool withGuide)
{
    const QString url = servedPlaylistUrl();
    BrowseServicesFixture &fixture = services(withGuide);
    for (auto _ : state) {
        VelmoPlaylistScreen screen;
        screen.setServices(&fixture.services);
        QElapsedTimer timer;
        timer.start();
        screen.open(url);
        if (!waitLoaded(screen) || !showsFirstContent(screen)) {
            state.SkipWithError("the playlist did not load");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    // The most this process ever held, against the size of the playlist file.
    state.counters["peak_rss_mb"] = double(processStatusKilobytes("VmHWM")) * 1024 / 1e6;
    state.counters["file_mb"] = double(QFileInfo(BenchPlaylists::playlistFile(playlistEntries())).size()) / 1e6;
}

void openOverLoopback(benchmark::State &state)
{
    open(state, false);
}

void openOverLoopbackWithGuide(benchmark::State &state)
{
    open(state, true);
}

// Opens the screen on the generated playlist and waits for it; false (and the benchmark skipped)
// when it did not load.
bool openServedPlaylist(VelmoPlaylistScreen &screen, benchmark::State &state)
{
    const QString url = servedPlaylistUrl();
    screen.setServices(&services(false).services);
    screen.open(url);
    if (!waitLoaded(screen) || !showsFirstContent(screen)) {
        state.SkipWithError("the playlist did not load");
        return false;
    }
    return true;
}

// A refresh of the open playlist when nothing in it changed: download, parse and the comparison
// with what is shown (the index is kept).
void refreshUnchanged(benchmark::State &state)
{
    VelmoPlaylistScreen screen;
    if (!openServedPlaylist(screen, state))
        return;
    const PlaylistIndex *indexed = screen.playlistIndex();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        screen.refresh();
        if (!waitLoaded(screen) || screen.playlistIndex() != indexed) {
            state.SkipWithError("the refresh did not keep the index");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// The search field growing one character at a time through a word, then emptied, no group
// selected (the whole playlist is searched).
void searchKeystroke(benchmark::State &state)
{
    VelmoPlaylistScreen screen;
    if (!openServedPlaylist(screen, state))
        return;
    screen._onGroupSelected(u"Movies"_s);
    screen._onGroupSelected(QString());
    const QString word = u"silent"_s;
    qsizetype typed = 0;
    std::vector<double> keystrokeMs;
    for (auto _ : state) {
        typed = (typed + 1) % (word.size() + 1);
        QElapsedTimer keystroke;
        keystroke.start();
        screen._onSearchChanged(word.left(typed));
        benchmark::DoNotOptimize(screen.rows()->rowCount());
        keystrokeMs.push_back(double(keystroke.nsecsElapsed()) / 1e6);
    }
    // The figures a typist feels: the usual keystroke and the heaviest.
    std::sort(keystrokeMs.begin(), keystrokeMs.end());
    state.counters["median_ms"] = keystrokeMs[keystrokeMs.size() / 2];
    state.counters["max_ms"] = keystrokeMs.back();
}

// The guide cache reading a 218 MB guide file in the background (as at a start with a fresh cache):
// the time until it is loaded, and the longest the interface thread went without its events.
void guideLoadLeavesTheInterfaceFree(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString cacheFile = dir.filePath(u"epg_cache.xml"_s);
    if (!QFile::link(BenchPlaylists::guideFile(), cacheFile)) {
        state.SkipWithError("the guide could not be linked");
        return;
    }
    PreferenceStore preferences(dir.filePath(u"preferences.json"_s));
    preferences.setInt(QString::fromLatin1(EpgCacheService::timestampKey), QDateTime::currentMSecsSinceEpoch());
    DownloadTransfers transfers;
    // Inside the generated guide's week.
    const auto clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(12, 10), Qt::UTC); };
    qint64 longestGapNs = 0;
    for (auto _ : state) {
        EpgCacheService cache({QUrl(), cacheFile, clock}, preferences, transfers);
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        tick.start();
        // The thread's own event loop (a test wait would sleep between its rounds).
        QEventLoop loop;
        QObject::connect(&cache, &EpgCacheService::loadingChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        cache.initialize();
        if (cache.isLoading())
            loop.exec();
        if (!cache.isLoaded()) {
            state.SkipWithError("the guide did not load");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_gap_ms"] = double(longestGapNs) / 1e6;
}

} // namespace

BENCHMARK(guideLoadLeavesTheInterfaceFree)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(openOverLoopback)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(openOverLoopbackWithGuide)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshUnchanged)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);
