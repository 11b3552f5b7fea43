#pragma once

#include <QString>

#include <chrono>

// The player's debug log: "[VelmoPlayer {instanceId}] {message}" on the velmo.player category.
// A burst (a stream that errors on every packet) is cut at a fixed number of lines per second;
// how many were left out is written with the next line that gets through.
class PlayerLog
{
public:
    explicit PlayerLog(QString instanceId);

    void write(const QString &message);

    static constexpr int linesPerSecond = 30;

private:
    QString _instanceId;
    std::chrono::steady_clock::time_point _windowStart;
    int _linesInWindow = 0;
    int _dropped = 0;
};
