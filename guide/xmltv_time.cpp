/*
 * Turns fourteen digits and a signed offset into seconds since 1970-01-01 UTC. xmltvInstant()
 * checks the shape of both, has daysFromCivil() count the days, and takes the offset away. Fields
 * are not held to their ranges but carry over: hour 24 is midnight of the next day.
 */
#include "xmltv_time.h"

namespace {

bool allDigits(QByteArrayView text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

qint64 number(QByteArrayView digits)
{
    qint64 value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

qint64 floorDivide(qint64 a, qint64 b)
{
    // C++ division rounds toward zero, this one down: -1 by 12 gives -1, so month 00 becomes
    // December of the year before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 1970-01-01 to the first of that month of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 year, qint64 month)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDivide(year, 400);
    const qint64 yearOfEra = year - era * 400;
    // Years run from March here, which puts the leap day last; January is month 10, 306 days in.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<qint64> xmltvInstant(QByteArrayView digits, QByteArrayView offset)
{
    if (digits.size() != 14 || !allDigits(digits) || offset.size() != 5 || (offset[0] != '+' && offset[0] != '-')
        || !allDigits(offset.sliced(1)))
        return std::nullopt;
    const qint64 monthIndex = number(digits.sliced(4, 2)) - 1; // months carry into years
    const qint64 year = number(digits.first(4)) + floorDivide(monthIndex, 12);
    const qint64 month = monthIndex - floorDivide(monthIndex, 12) * 12 + 1;
    const qint64 days = daysFromCivil(year, month) + number(digits.sliced(6, 2)) - 1;
    const qint64 local = days * 86400 + number(digits.sliced(8, 2)) * 3600 + number(digits.sliced(10, 2)) * 60
        + number(digits.sliced(12, 2));
    const qint64 sign = offset[0] == '-' ? -1 : 1;
    // A zone ahead of UTC has the later clock: 20:00 +0200 is 18:00 UTC.
    return local - sign * (number(offset.sliced(1, 2)) * 3600 + number(offset.sliced(3, 2)) * 60);
}
