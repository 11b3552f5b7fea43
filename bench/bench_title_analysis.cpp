// Every title-analysis operation over the names and URLs of a large generated playlist: the work of
// categorising a 300,000-entry playlist, without the parse. One iteration is one full pass.

#include "bench_playlists.h"
#include "velmo_service.h"
#include "velmo_title_analysis.h"

#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

struct PlaylistTexts
{
    QList<QString> names;
    QList<QString> urls;
};

// Decoded once, outside the timed loops: the operations are measured, not the UTF-8 decoding.
const PlaylistTexts &playlistTexts(int entries)
{
    static const PlaylistTexts texts = [entries] {
        PlaylistTexts loaded;
        for (const VelmoPlaylistItem item : VelmoService::loadPlaylistFile(BenchPlaylists::playlistFile(entries))) {
            loaded.names.append(item.name());
            loaded.urls.append(item.url());
        }
        return loaded;
    }();
    return texts;
}

// A number that depends on every result, so that no call can be dropped.
qsizetype weight(const QString &text)
{
    return text.size();
}
qsizetype weight(const std::optional<QString> &text)
{
    return text ? text->size() : -1;
}
qsizetype weight(bool value)
{
    return value ? 1 : 0;
}

template<auto operation>
qsizetype measured(QStringView text)
{
    return weight(operation(text));
}

struct Operation
{
    const char *name;
    qsizetype (*run)(QStringView);
};

using namespace VelmoService;
constexpr Operation operations[] = {
    {"detectQuality", &measured<detectQuality>},
    {"extractSeason", &measured<extractSeason>},
    {"extractEpisodeNumber", &measured<extractEpisodeNumber>},
    {"extractSeasonEpisode", &measured<extractSeasonEpisode>},
    {"extractFileSize", &measured<extractFileSize>},
    {"extractNameFromUrl", &measured<extractNameFromUrl>},
    {"getFileExtension", &measured<getFileExtension>},
    {"isProblematicFormat", &measured<isProblematicFormat>},
    {"isCatchupItem", &measured<isCatchupItem>},
    {"extractCatchupDate", &measured<extractCatchupDate>},
    {"formatCatchupDate", &measured<formatCatchupDate>},
    {"extractCatchupTitle", &measured<extractCatchupTitle>},
    {"isSpecialEventItem", &measured<isSpecialEventItem>},
    {"extractSpecialEventChannel", &measured<extractSpecialEventChannel>},
    {"extractSpecialEventTitle", &measured<extractSpecialEventTitle>},
};

qsizetype runOver(const PlaylistTexts &texts, const Operation &operation)
{
    qsizetype total = 0;
    for (const QString &name : texts.names)
        total += operation.run(name);
    for (const QString &url : texts.urls)
        total += operation.run(url);
    return total;
}

// Every operation on every name and every URL.
void everyOperation(benchmark::State &state)
{
    const PlaylistTexts &texts = playlistTexts(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const Operation &operation : operations)
            total += runOver(texts, operation);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * (texts.names.size() + texts.urls.size()));
}

// One operation on every name and every URL, to see where a pass spends its time.
void oneOperation(benchmark::State &state)
{
    const PlaylistTexts &texts = playlistTexts(300000);
    const Operation &operation = operations[state.range(0)];
    state.SetLabel(operation.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(runOver(texts, operation));
}

} // namespace

BENCHMARK(everyOperation)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(oneOperation)->DenseRange(0, int(std::size(operations)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
