/*
 * Shared parts of the benchmarks that draw a real window: set-up, the --step argument, frame
 * timing and printed figures. FrameLog notes the time of every buffer swap between start() and
 * stop(), which returns the gaps in milliseconds for reportIntervals() to summarise. Swaps may
 * arrive on a render thread, so a mutex guards what both threads touch.
 */
#include "window_benchmark.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

void prepareWindowBenchmark()
{
    // Must come before the first window is created; swapped() relies on an OpenGL context to name
    // the renderer.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Keeps the decimal point in printf output. The application object sets the user's locale on
    // Unix, so this has to follow its construction.
    std::setlocale(LC_NUMERIC, "C");
    QLoggingCategory::setFilterRules(u"velmo.*.debug=false\nvelmo.*.info=false"_s);
}

std::optional<double> stepArgument(double byDefault)
{
    const QStringList arguments = QCoreApplication::arguments();
    double step = byDefault;
    if (const qsizetype at = arguments.indexOf(u"--step"_s); at > 0 && at + 1 < arguments.size())
        step = arguments.at(at + 1).toDouble();
    if (step > 0)
        return step;
    std::fprintf(stderr, "%s: --step takes a number of pixels\n", qPrintable(QCoreApplication::applicationName()));
    return std::nullopt;
}

FrameLog::FrameLog(QQuickWindow *window)
{
    _clock.start();
    _guiThread = QThread::currentThread();
    // Direct, so swapped() runs on the thread that emits the signal; a queued call would record
    // when the GUI thread got round to it.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { swapped(); }, Qt::DirectConnection);
}

void FrameLog::start()
{
    const QMutexLocker lock(&_mutex);
    _swaps.clear();
    // Room made in advance, so that growing the list does not disturb the frames being timed.
    _swaps.reserve(100000);
    _recording = true;
}

QList<double> FrameLog::stop()
{
    const QMutexLocker lock(&_mutex);
    _recording = false;
    QList<double> intervals;
    // Swaps at 0, 16 and 33 ms give the intervals 16 and 17; fewer than two swaps give none.
    for (size_t i = 1; i < _swaps.size(); ++i)
        intervals.append(double(_swaps[i] - _swaps[i - 1]) / 1e6);
    return intervals;
}

QByteArray FrameLog::renderer() const
{
    const QMutexLocker lock(&_mutex);
    return _renderer;
}

bool FrameLog::threaded() const
{
    const QMutexLocker lock(&_mutex);
    return _swapThread && _swapThread != _guiThread;
}

void FrameLog::swapped()
{
    // Taken before the lock, so that waiting for it does not shift the frame's time.
    const qint64 now = _clock.nsecsElapsed();
    const QMutexLocker lock(&_mutex);
    if (_recording)
        _swaps.push_back(now);
    // Done at the first swap, recording or not; until then threaded() is false and renderer()
    // empty.
    if (!_swapThread) {
        _swapThread = QThread::currentThread();
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            _renderer = reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER));
    }
}

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank, without interpolation: 0.5 of five values gives 2.5, rounded up to rank 3,
    // index 2. The clamp keeps a fraction of 0 on the first value.
    const auto rank = qsizetype(std::ceil(fraction * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first three fields are the averages over 1, 5 and 15 minutes.
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

void report(const char *figure, double value, const char *unit)
{
    std::printf("%-58s %10.1f %s\n", figure, value, unit);
    std::fflush(stdout);
}

void reportCount(const char *figure, qsizetype count)
{
    std::printf("%-58s %10lld\n", figure, static_cast<long long>(count));
    std::fflush(stdout);
}

void reportIntervals(const QList<double> &intervals)
{
    report("frame interval, median", percentile(intervals, 0.5), "ms");
    report("frame interval, 99th percentile", percentile(intervals, 0.99), "ms");
    report("frame interval, longest", percentile(intervals, 1.0), "ms");
    reportCount("frames longer than 16.7 ms",
                std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 16.7; }));
    reportCount("frames longer than 33.4 ms",
                std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 33.4; }));
}
