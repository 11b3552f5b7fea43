/*
 * Builds dated episodes from playlist items and finds the latest date among them. An episode keeps
 * its date as text, which the latestEpisodeDate methods parse again on each call through
 * episodeDate and normalisedDate. A text that gives no date is passed over, so the result is empty
 * only when no episode has one. The calendar arithmetic runs on range-checked 64-bit numbers, and
 * a QDate is made only at the end.
 */
#include "velmo_catchup_models.h"

#include "title_matching.h"
#include "velmo_title_analysis.h"

namespace {

// Rounds down where C++ division rounds towards zero, for a positive divisor: -1 / 12 is 0 with
// remainder -1, so the result is -1.
constexpr qint64 floorDivide(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Days from 1970-01-01 to the first of the month in the proleptic Gregorian calendar, years
// counted astronomically; month 1 to 12.
constexpr qint64 daysToFirstOfMonth(qint64 year, qint64 month)
{
    // Years are counted from March, which puts the leap day at the end of the year and lets one
    // formula give the days before each month. For March 2000 the era is 5 and dayOfEra is 0, so
    // the result is 5 * 146097 - 719468 = 11017.
    const qint64 marchBasedYear = month <= 2 ? year - 1 : year;
    const qint64 era = floorDivide(marchBasedYear, 400);
    const qint64 yearOfEra = marchBasedYear - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}
static_assert(daysToFirstOfMonth(1970, 1) == 0);
static_assert(daysToFirstOfMonth(2000, 3) == 11017);

constexpr qint64 julianDayOfUnixEpoch = 2440588;
// Far beyond QDate's range, and small enough that the day count cannot overflow.
constexpr qint64 largestYear = 1'000'000'000'000'000;

std::optional<QDate> later(std::optional<QDate> a, std::optional<QDate> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

std::optional<QDate> latestOf(const QList<CatchupEpisode> &episodes)
{
    std::optional<QDate> latest;
    for (const CatchupEpisode &episode : episodes)
        latest = later(latest, CatchupDates::episodeDate(episode.date));
    return latest;
}

} // namespace

std::optional<QDate> CatchupDates::normalisedDate(qint64 year, qint64 month, qint64 day)
{
    qint64 monthIndex = 0;
    qint64 daysAfterFirst = 0;
    if (__builtin_sub_overflow(month, 1, &monthIndex) || __builtin_sub_overflow(day, 1, &daysAfterFirst))
        return std::nullopt;
    // The whole years in monthIndex move to the year. Month 0 has index -1, which takes one year
    // off and leaves month 12.
    qint64 normalisedYear = 0;
    if (__builtin_add_overflow(year, floorDivide(monthIndex, 12), &normalisedYear)
        || normalisedYear > largestYear || normalisedYear < -largestYear)
        return std::nullopt;
    const qint64 normalisedMonth = monthIndex - floorDivide(monthIndex, 12) * 12 + 1;
    const qint64 firstOfMonth = daysToFirstOfMonth(normalisedYear, normalisedMonth) + julianDayOfUnixEpoch;
    // The day is added as a plain count of days, so it may run past the month: in a leap year, 1
    // February plus 30 days is 2 March.
    qint64 julianDay = 0;
    if (__builtin_add_overflow(firstOfMonth, daysAfterFirst, &julianDay))
        return std::nullopt;
    // A year can pass the largestYear test and still be too far for QDate; fromJulianDay then
    // gives an invalid date.
    const QDate date = QDate::fromJulianDay(julianDay);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> CatchupDates::episodeDate(QStringView date)
{
    const auto parts = TitleMatching::readDashedIntegers(date);
    if (!parts)
        return std::nullopt;
    const auto [day, month, year] = *parts;
    return normalisedDate(year, month, day);
}

CatchupEpisode CatchupEpisode::fromItem(const VelmoPlaylistItem &item)
{
    const QString name = item.name();
    QString date = VelmoService::extractCatchupDate(name).value_or(QString());
    // The label has to be made before date is moved into the episode below.
    QString label = date.isEmpty() ? name : VelmoService::formatCatchupDate(date);
    return {std::move(date), std::move(label), item};
}

std::optional<QDate> CatchupGroup::latestEpisodeDate() const
{
    return latestOf(episodes);
}

std::optional<QDate> CatchupChannelGroup::latestEpisodeDate() const
{
    std::optional<QDate> latest;
    for (const CatchupGroup &show : shows)
        latest = later(latest, latestOf(show.episodes));
    return latest;
}
