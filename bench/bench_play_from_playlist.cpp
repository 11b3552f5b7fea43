// The play-from-playlist sheet on a personal playlist of 100,000 entries served by the portal over
// loopback (HTTPS): from the moment it opens until its list is ready (download, parse, search,
// rows). A series found by the loose pass (18 entries), a film by its year-less title (about 50),
// and a single word that is in thousands of names. The sheet must show its list within 1.5 s.

#include "bench_portal.h"
#include "http_client.h"
#include "network_access.h"
#include "play_from_playlist_sheet.h"
#include "settings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The time-outs of the screens' downloads.
HttpClient screenClient(QNetworkAccessManager &network)
{
    HttpClient::Options options;
    options.connectTimeout = std::chrono::seconds(15);
    options.receiveTimeout = std::chrono::seconds(20);
    return HttpClient(network, options);
}

void opens(benchmark::State &state, const QString &title)
{
    const QString path = BenchPortal::servePlaylist(100000);
    const Settings settings = Settings::fromEnvironment();
    NetworkAccess::trustCertificates(settings.extraCaCertificates);
    const QString url = settings.portalHttpsBase + path;
    QNetworkAccessManager network;
    qint64 rows = 0;
    for (auto _ : state) {
        PlayFromPlaylistSheet sheet(settings, screenClient(network), title, url);
        QEventLoop loop;
        QObject::connect(&sheet, &PlayFromPlaylistSheet::loadingChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        sheet.open();
        loop.exec();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        rows = sheet.rows()->rowCount();
        if (sheet.loading() || rows < 2) {
            state.SkipWithError("the sheet did not list the title");
            return;
        }
    }
    state.counters["rows"] = double(rows);
}

void aSeries(benchmark::State &state)
{
    opens(state, u"Mirror Queen Shadow"_s);
}

void aFilm(benchmark::State &state)
{
    opens(state, u"Dark Witness (1999)"_s);
}

void aCommonWord(benchmark::State &state)
{
    opens(state, u"Storm"_s);
}

} // namespace

BENCHMARK(aSeries)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(aFilm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(aCommonWord)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
