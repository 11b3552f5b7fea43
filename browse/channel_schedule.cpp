/*
 * Picks the programmes that overlap today or tomorrow in local time and turns each into a map for
 * display, keeping the order of the input.
 */
#include "channel_schedule.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

QVariantList channelSchedule(const QList<EpgProgram> &programs, const EpgProgram *onNow, const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    const QDateTime todayStarts = today.startOfDay();
    const QDateTime tomorrowStarts = today.addDays(1).startOfDay();
    const QDateTime afterTomorrow = today.addDays(2).startOfDay();
    QVariantList schedule;
    for (const EpgProgram &program : programs) {
        // Both bounds are exclusive: a programme ending exactly as today starts is left out, as is
        // one starting exactly when tomorrow ends.
        if (program.stop <= todayStarts || program.start >= afterTomorrow)
            continue;
        schedule.append(QVariantMap{
            {u"day"_s, program.start < tomorrowStarts ? u"Today"_s : u"Tomorrow"_s},
            {u"time"_s, program.timeRange()},
            {u"title"_s, program.title},
            {u"onNow"_s, onNow && program == *onNow},
        });
    }
    return schedule;
}
