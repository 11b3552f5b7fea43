// The favourite channels at the size of a big lineup (2,000 favourites of two versions each, in
// 20 groups): a heart clicked on and off (a write of the preference file each, durable), My
// Channels opening, and a 300,000-entry playlist read as favourites for an import.

#include "bench_playlists.h"
#include "favorite_services.h"
#include "favorites_playlist_file.h"
#include "my_channels_screen.h"
#include "preference_store.h"
#include "velmo_service.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int lineup = 2000;

// A preference file holding the lineup.
struct StoredLineup
{
    QTemporaryDir dir;
    PreferenceStore preferences{dir.filePath(u"preferences.json"_s)};
    FavoriteServices services{preferences};

    StoredLineup()
    {
        QList<FavoriteChannel> favorites;
        QStringList groups;
        for (int g = 0; g < 20; ++g)
            groups << u"Group %1"_s.arg(g);
        for (int i = 0; i < lineup; ++i) {
            const QString name = u"Channel %1 HD"_s.arg(i);
            favorites.append({name, u"https://logos.example/%1.png"_s.arg(i), u"Live"_s, groups.at(i % 20),
                              QDateTime::currentDateTime(),
                              {{u"http://tv.example/live/%1.ts"_s.arg(i), i}, {u"http://tv.example/hd/%1.ts"_s.arg(i), i + lineup}}});
        }
        services.groups().saveGroups(groups);
        services.favorites().saveFavorites(favorites);
    }
};

void heartOnAndOff(benchmark::State &state)
{
    StoredLineup stored;
    const FavoriteChannel favorite{u"New channel"_s, QString(), u"Live"_s, std::nullopt, QDateTime::currentDateTime(),
                                   {{u"http://tv.example/new.ts"_s, 0}}};
    for (auto _ : state) {
        stored.services.favorites().addFavorite(favorite);
        stored.services.favorites().removeFavoriteByName(favorite.name);
    }
}

void myChannelsOpens(benchmark::State &state)
{
    StoredLineup stored;
    for (auto _ : state) {
        MyChannelsScreen screen;
        screen.setServices(&stored.services);
        benchmark::DoNotOptimize(screen.rows()->rowCount());
    }
}

void importReadsAPlaylist(benchmark::State &state)
{
    const QString file = BenchPlaylists::playlistFile(300000);
    for (auto _ : state) {
        const QList<FavoriteChannel> favorites =
            FavoritesPlaylistFile::fromPlaylist(VelmoService::loadPlaylistFile(file), QDateTime::currentDateTime());
        benchmark::DoNotOptimize(favorites.size());
    }
}

} // namespace

BENCHMARK(heartOnAndOff)->Unit(benchmark::kMillisecond);
BENCHMARK(myChannelsOpens)->Unit(benchmark::kMillisecond);
BENCHMARK(importReadsAPlaylist)->Unit(benchmark::kMillisecond)->Iterations(3);
