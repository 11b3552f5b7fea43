// The M3U parse of a large generated playlist: from a mapped file, and from a body in memory (as
// after a download).

#include "bench_playlists.h"
#include "velmo_service.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void parseMappedFile(benchmark::State &state)
{
    // Resolving the path here, before the loop, keeps the generation of a missing playlist out of
    // the timing.
    const QString path = BenchPlaylists::playlistFile(int(state.range(0)));
    for (auto _ : state) {
        // The playlist dies at the end of each pass, so freeing it is timed along with the parse.
        const VelmoPlaylist playlist = VelmoService::loadPlaylistFile(path);
        benchmark::DoNotOptimize(playlist.size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void parseDownloadedBody(benchmark::State &state)
{
    QFile file(BenchPlaylists::playlistFile(int(state.range(0))));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the playlist");
        return;
    }
    // Read once, outside the loop: the passes below parse the same bytes and do no file work,
    // unlike parseMappedFile, which goes back to the path each time.
    const QByteArray body = file.readAll();
    for (auto _ : state) {
        const VelmoPlaylist playlist = VelmoService::parsePlaylist(body);
        benchmark::DoNotOptimize(playlist.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(parseMappedFile)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parseDownloadedBody)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
