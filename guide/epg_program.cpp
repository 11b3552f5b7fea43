/*
 * Formats a programme's two UTC instants as one local-time span, without dates.
 */
#include "epg_program.h"

using namespace Qt::StringLiterals;

QString EpgProgram::timeRange() const
{
    const auto clock = [](const QDateTime &instant) { return instant.toLocalTime().toString(u"HH:mm"_s); };
    return clock(start) + u" - "_s + clock(stop);
}
