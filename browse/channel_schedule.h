#pragma once

#include "epg_program.h"

#include <QDateTime>
#include <QList>
#include <QVariantList>

// A channel's schedule for today and tomorrow (local days) from its kept programmes, in start
// order: one {"day": "Today" or "Tomorrow", "time": "20:00 - 21:30", "title", "onNow"} per
// programme that runs during those days (one that began yesterday counts under "Today"); "onNow"
// marks the programme on at `now`.
[[nodiscard]] QVariantList channelSchedule(const QList<EpgProgram> &programs, const EpgProgram *onNow,
                                           const QDateTime &now);
