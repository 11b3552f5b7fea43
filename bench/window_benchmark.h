#pragma once

// What the benchmarks of a real window share: their set-up, the frames they measure and how they
// print them.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>
#include <vector>

class QQuickWindow;
class QThread;

// What every benchmark of a real window does once its application object exists, before its
// window: OpenGL (Xvfb's software GL is enough), numbers printed with a point, the player's debug
// lines quiet.
void prepareWindowBenchmark();
// The value of "--step PIXELS" among the program's arguments, or `byDefault`; nothing (and the
// reason printed) when it is no number of pixels.
std::optional<double> stepArgument(double byDefault);

// The times at which the window swapped its frames, taken on the thread that swaps them (the
// render thread under the threaded render loop).
class FrameLog
{
public:
    explicit FrameLog(QQuickWindow *window);

    void start();
    // The intervals between the frames swapped since start(), in milliseconds.
    QList<double> stop();
    [[nodiscard]] QByteArray renderer() const;
    [[nodiscard]] bool threaded() const;

private:
    void swapped();

    mutable QMutex _mutex;
    QElapsedTimer _clock;
    std::vector<qint64> _swaps;
    bool _recording = false;
    QThread *_guiThread = nullptr;
    QThread *_swapThread = nullptr;
    QByteArray _renderer;
};

// The value below which `fraction` of the values lie (1.0: the largest).
double percentile(QList<double> values, double fraction);
// The CPU time of this whole process so far: the user interface, its render thread, the GL's threads.
double cpuSeconds();
QString loadAverage();

void report(const char *figure, double value, const char *unit);
void reportCount(const char *figure, qsizetype count);
// The frame intervals' median, 99th percentile and longest, and how many took longer than 16.7 ms
// and 33.4 ms (one and two frames at 60 a second).
void reportIntervals(const QList<double> &intervals);
