#pragma once

#include <QDateTime>
#include <QString>

// One programme of the guide: its title (entities decoded; empty when the guide has none) and
// its start and stop as UTC instants.
struct EpgProgram
{
    QString title;
    QDateTime start;
    QDateTime stop;

    // "20:00 - 21:30": start and stop in local time, 24-hour clock.
    [[nodiscard]] QString timeRange() const;

    friend bool operator==(const EpgProgram &, const EpgProgram &) = default;
};
