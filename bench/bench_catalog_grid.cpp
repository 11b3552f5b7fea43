// Figures of the catalog grid through the real root, run under a display (Xvfb is enough):
//
// 1. Smoothness: the grid of a feed of 1,000 titles (50 pages of 20) scrolled from its top to its
//    bottom at a steady number of pixels a frame (moved before each frame is drawn) while its pages
//    and posters load. Every frame's interval, from the window's frameSwapped: their count, median,
//    99th percentile and longest, and how many took longer than 16.7 ms and 33.4 ms; and the CPU
//    time the process spent a frame, which depends less on what else the machine runs. Where the
//    scroll reaches the end of what is listed before the next page is there, it waits for it.
// 2. The picture cache: a grid opened with an empty cache, its first three pages looked at a screen
//    at a time until every poster shows, closed, and opened and looked at again the same way: the
//    requests for pictures (a card shows a title's cover, else its poster) that the demo portal
//    received during each opening (its count of requests by path).
//
// The demo portal runs as a process of its own, so that drawing and sending its pictures takes
// none of this process's time. The sign-in goes to the credential store: run the program in a
// session with a keyring, e.g.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" tests/support/in_session.sh build/bench/bench_catalog_grid [--step PIXELS]
//
// PIXELS is the distance scrolled each frame (default 30: about four rows of posters, a page, a
// second at 60 frames a second).

#include "blocking_wait.h"
#include "catalog_grid_body.h"
#include "window_benchmark.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_process.h"
#include "tests/support/quick_items.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;

namespace {

constexpr int timeoutMs = 30000;
constexpr int feedSize = 1000;
constexpr int pagesLookedAt = 3;
constexpr double defaultStep = 30.0;

// Image.status
constexpr int imageNull = 0;
constexpr int imageReady = 1;
constexpr int imageLoading = 2;

void fail(const char *what)
{
    std::fprintf(stderr, "bench_catalog_grid: %s\n", what);
}

// The demo portal's count of the requests of each path, or a reset of it.
class PortalRequests
{
public:
    explicit PortalRequests(QString httpBase)
        : _httpBase(std::move(httpBase))
    {
    }

    bool reset() { return get(u"/test/requests/reset"_s).has_value(); }

    struct Counts
    {
        // Requests of the titles' pictures (a card shows the cover, else the poster).
        int pictures = 0;
        int distinctPictures = 0;
        int pages = 0;           // catalog API requests (pages of a feed)
    };
    std::optional<Counts> counts()
    {
        const std::optional<QByteArray> body = get(u"/test/requests"_s);
        if (!body)
            return std::nullopt;
        const QJsonObject byPath = QJsonDocument::fromJson(*body).object();
        Counts counts;
        for (auto entry = byPath.begin(); entry != byPath.end(); ++entry) {
            if (entry.key().startsWith(u"/media/art/")) {
                counts.pictures += entry.value().toInt();
                ++counts.distinctPictures;
            } else if (entry.key() == u"/catalog/api") {
                counts.pages += entry.value().toInt();
            }
        }
        return counts;
    }

private:
    std::optional<QByteArray> get(const QString &path)
    {
        std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(QUrl(_httpBase + path))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(timeoutMs))
            return std::nullopt;
        if (reply->error() != QNetworkReply::NoError)
            return std::nullopt;
        return reply->readAll();
    }

    QString _httpBase;
    QNetworkAccessManager _network;
};

QQuickItem *currentPage(QQuickWindow *window)
{
    return find(window, u"rootStack"_s)->property("currentItem").value<QQuickItem *>();
}

bool stackSettledOn(QQuickWindow *window, const QString &pageName)
{
    QQuickItem *page = currentPage(window);
    return page && page->objectName() == pageName && !find(window, u"rootStack"_s)->property("busy").toBool();
}

struct OpenGrid
{
    QQuickItem *grid = nullptr;
    CatalogGridBody *body = nullptr;
};

// Opens a grid from the root as "Show More" does, and waits for its first page.
OpenGrid openGrid(QQuickWindow *window, const QString &title, const QVariantMap &query, const QString &contentType)
{
    QVariant page;
    if (!QMetaObject::invokeMethod(window, "openCatalogGrid", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, title),
                                   Q_ARG(QVariant, query), Q_ARG(QVariant, contentType)))
        return {};
    if (!QTest::qWaitFor([&] { return stackSettledOn(window, u"catalogGridScreen"_s); }, timeoutMs))
        return {};
    OpenGrid open;
    open.grid = find(currentPage(window), u"catalogGrid"_s);
    open.body = qobject_cast<CatalogGridBody *>(currentPage(window)->property("controller").value<QObject *>());
    if (!open.grid || !open.body
        || !QTest::qWaitFor([&] { return !open.body->loading() && open.grid->isVisible(); }, timeoutMs))
        return {};
    return open;
}

bool closeGrid(QQuickWindow *window)
{
    click(window, find(currentPage(window), u"pageBack"_s));
    return QTest::qWaitFor([&] { return stackSettledOn(window, u"navigationView"_s); }, timeoutMs);
}

double contentY(const QQuickItem *grid)
{
    return grid->property("contentY").toDouble();
}

// The scroll position that shows the end of what is listed (as the grid's own near-end check).
double endOfContent(const QQuickItem *grid)
{
    return grid->property("originY").toDouble() + grid->property("contentHeight").toDouble()
        + grid->property("bottomMargin").toDouble() - grid->height();
}

struct ScrollRun
{
    bool finished = false;
    int framesWaitingForPage = 0; // frames drawn at the end of the list while a page was on its way
    double pixels = 0;
    double seconds = 0;
    double cpuSeconds = 0; // of this whole process: the user interface, its render thread and the GL's threads
};

// Scrolls `step` pixels before each frame until the whole feed is listed and shown to its end.
ScrollRun scrollToTheEnd(QQuickWindow *window, const OpenGrid &open, double step)
{
    ScrollRun run;
    QEventLoop loop;
    // Gives up when no page has come for a while.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(timeoutMs);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(open.body, &CatalogGridBody::stateChanged, &watchdog, qOverload<>(&QTimer::start));
    const double top = contentY(open.grid);
    const QMetaObject::Connection mover =
        QObject::connect(window, &QQuickWindow::afterAnimating, open.grid, [&] {
            const double end = endOfContent(open.grid);
            const double y = contentY(open.grid);
            if (y >= end - 0.5) {
                if (!open.body->hasMore() && !open.body->loadingMore()) {
                    run.finished = true;
                    loop.quit();
                    return;
                }
                ++run.framesWaitingForPage;
            } else {
                open.grid->setProperty("contentY", std::min(y + step, end));
            }
            // The next frame comes whether or not anything else moves.
            window->update();
        });
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    watchdog.start();
    window->update();
    loop.exec();
    QObject::disconnect(mover);
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.cpuSeconds = cpuSeconds() - cpuBefore;
    run.pixels = contentY(open.grid) - top;
    return run;
}

// Every poster picture the grid has made (those beyond its edges too), shown or not.
void collectPictures(QQuickItem *parent, QList<QQuickItem *> *pictures)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == u"posterPicture")
            pictures->append(child);
        collectPictures(child, pictures);
    }
}

// Whether every poster the grid has made is loaded (or failed); the addresses of those that show
// are added to `shown`.
bool postersSettled(QQuickItem *grid, QSet<QString> *shown)
{
    QList<QQuickItem *> pictures;
    collectPictures(grid, &pictures);
    bool settled = true;
    for (QQuickItem *picture : pictures) {
        const int status = picture->property("status").toInt();
        const QUrl source = picture->property("source").toUrl();
        if (status == imageReady)
            shown->insert(source.toString());
        else if (status == imageLoading || (status == imageNull && !source.isEmpty()))
            settled = false;
    }
    return settled;
}

bool drawFrame(QQuickWindow *window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(timeoutMs);
}

// Looks at the first `titles` of the grid a screen at a time, each screen until its posters show.
// Returns the addresses of the posters shown, empty when the grid got stuck.
QSet<QString> lookThrough(QQuickWindow *window, const OpenGrid &open, int titles)
{
    QSet<QString> shown;
    const double columns = open.grid->property("columns").toDouble();
    const double rows = std::ceil(titles / columns);
    const double target = rows * open.grid->property("cellHeight").toDouble() - open.grid->height();
    for (;;) {
        // A move takes effect with the next frame; the grid makes the cells beyond its edges after it.
        if (!drawFrame(window) || !drawFrame(window))
            return {};
        if (!QTest::qWaitFor([&] { return postersSettled(open.grid, &shown) && !open.body->loadingMore(); },
                             timeoutMs))
            return {};
        const double y = contentY(open.grid);
        if (y >= target - 0.5)
            return shown;
        const double end = endOfContent(open.grid);
        if (y >= end - 0.5) // the next page was not asked for (a failure): ask again
            open.body->scrolledNearEnd();
        open.grid->setProperty("contentY", std::min({y + open.grid->height(), target, end}));
    }
}

struct Opening
{
    int postersShown = 0;
    PortalRequests::Counts requests;
};

std::optional<Opening> openAndLook(QQuickWindow *window, PortalRequests &portal, const QVariantMap &query)
{
    if (!portal.reset()) {
        fail("the demo portal's request counts could not be reset");
        return std::nullopt;
    }
    const OpenGrid open = openGrid(window, u"Bench Series"_s, query, u"series"_s);
    if (!open.grid) {
        fail("the series grid did not open");
        return std::nullopt;
    }
    const QSet<QString> shown = lookThrough(window, open, pagesLookedAt * query.value(u"perPage"_s).toInt());
    if (shown.isEmpty()) {
        fail("the series grid's posters did not show");
        return std::nullopt;
    }
    if (!closeGrid(window)) {
        fail("the series grid did not close");
        return std::nullopt;
    }
    const std::optional<PortalRequests::Counts> counts = portal.counts();
    if (!counts) {
        fail("the demo portal's request counts could not be read");
        return std::nullopt;
    }
    return Opening{int(shown.size()), *counts};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    prepareWindowBenchmark();
    const std::optional<double> step = stepArgument(defaultStep);
    if (!step)
        return 1;

    DemoPortalProcess portal;
    QString error;
    if (!portal.start(u"velmo-tst-playback-engine-portal"_s, &error)) {
        std::fprintf(stderr, "demo portal: %s\n", qPrintable(error));
        return 1;
    }
    for (auto variable = portal.environment().cbegin(); variable != portal.environment().cend(); ++variable)
        qputenv(variable.key().toUtf8().constData(), variable.value().toUtf8());

    // A fresh data folder: no sign-in, no picture in the cache.
    QTemporaryDir dataDir;
    AppUnderTest::useDataFolderPastAgreement(dataDir.path());
    AppUnderTest app(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
    QQuickWindow *window = app.show();
    if (!window) {
        fail("the window did not show");
        return 1;
    }
    FrameLog frames(window);
    blockingWait(app.services->browse()->appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));

    // 2. The second opening of a grid (series, whose posters the first figure never loads).
    PortalRequests requests(portal.httpBase());
    const QVariantMap series{{u"kind"_s, u"series"_s}, {u"category"_s, 82}, {u"perPage"_s, 20}};
    const std::optional<Opening> first = openAndLook(window, requests, series);
    const std::optional<Opening> second = first ? openAndLook(window, requests, series) : std::nullopt;
    if (!second)
        return 1;
    std::printf("renderer: %s, %s render loop, window %dx%d\n", frames.renderer().constData(),
                frames.threaded() ? "threaded" : "basic", window->width(), window->height());
    std::printf("grid of series, first %d titles looked at, opened twice:\n", pagesLookedAt * 20);
    reportCount("first opening: posters shown", first->postersShown);
    reportCount("first opening: picture requests to the portal", first->requests.pictures);
    reportCount("first opening: distinct pictures requested", first->requests.distinctPictures);
    reportCount("first opening: catalog page requests", first->requests.pages);
    reportCount("second opening: posters shown", second->postersShown);
    reportCount("second opening: picture requests to the portal", second->requests.pictures);
    reportCount("second opening: catalog page requests", second->requests.pages);

    // 1. The scroll through 1,000 movies.
    const QVariantMap movies{{u"kind"_s, u"movies"_s}, {u"category"_s, 202}, {u"perPage"_s, 20}};
    const OpenGrid open = openGrid(window, u"Bench Movies"_s, movies, u"movie"_s);
    if (!open.grid) {
        fail("the movies grid did not open");
        return 1;
    }
    std::printf("grid of %d movies scrolled top to bottom, %.0f px a frame:\n", feedSize, *step);
    frames.start();
    const ScrollRun run = scrollToTheEnd(window, open, *step);
    const QList<double> intervals = frames.stop();
    if (!run.finished || open.body->items()->rowCount() != feedSize) {
        std::fprintf(stderr, "bench_catalog_grid: the scroll stopped with %d titles listed\n",
                     open.body->items()->rowCount());
        return 1;
    }
    report("scrolled", run.pixels, "px");
    report("time", run.seconds, "s");
    reportCount("frames (intervals measured)", intervals.size());
    reportCount("frames at the end of the list, waiting for a page", run.framesWaitingForPage);
    report("CPU per frame (this process, all its threads)", run.cpuSeconds * 1000.0 / double(intervals.size()), "ms");
    reportIntervals(intervals);
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    closeGrid(window);
    return 0;
}
