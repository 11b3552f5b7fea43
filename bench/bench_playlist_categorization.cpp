// The categorisation of a 300,000-entry playlist: a search keystroke, the full list with no group
// and no search, a group change, and the per-load index.

#include "bench_playlists.h"
#include "playlist_categorization.h"
#include "velmo_service.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const PlaylistIndex> sharedIndex()
{
    static const auto index =
        std::make_shared<const PlaylistIndex>(VelmoService::loadPlaylistFile(BenchPlaylists::playlistFile(300000)));
    return index;
}

PlaylistCategorization loaded(std::optional<QString> group)
{
    PlaylistCategorization categorization;
    categorization.setPlaylist(sharedIndex());
    categorization._onGroupSelected(std::move(group));
    return categorization;
}

void buildIndex(benchmark::State &state)
{
    const VelmoPlaylist playlist = sharedIndex()->playlist();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlaylistIndex(playlist).size());
}

// The search field growing one character at a time through a word, no group selected.
void searchKeystroke(benchmark::State &state)
{
    PlaylistCategorization categorization = loaded(std::nullopt);
    const QString word = u"silent"_s;
    qsizetype length = 0;
    for (auto _ : state) {
        length = length % word.size() + 1;
        categorization._onSearchChanged(word.left(length));
        benchmark::DoNotOptimize(categorization.displayList()->size());
    }
}

void fullListNoGroupNoSearch(benchmark::State &state)
{
    PlaylistCategorization categorization = loaded(std::nullopt);
    for (auto _ : state) {
        categorization._applyFilter();
        benchmark::DoNotOptimize(categorization.displayList()->size());
    }
}

// Alternating between a live group and an on-demand group.
void groupChange(benchmark::State &state)
{
    PlaylistCategorization categorization = loaded(std::nullopt);
    const QStringList groups = categorization.availableGroups();
    const QString live = groups.value(groups.indexOf(u"UK | News"_s), groups.value(1));
    const QString onDemand = groups.value(groups.indexOf(u"VOD | Action"_s), groups.constLast());
    bool toLive = true;
    for (auto _ : state) {
        categorization._onGroupSelected(toLive ? live : onDemand);
        toLive = !toLive;
        benchmark::DoNotOptimize(categorization.displayList()->size());
    }
}

} // namespace

BENCHMARK(buildIndex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fullListNoGroupNoSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(groupChange)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
