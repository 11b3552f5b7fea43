/*
 * Turns positions and durations in seconds into control texts, slider fractions and seek targets,
 * keeping no state. Both slider functions work in whole milliseconds, so they agree on when a
 * duration counts as zero.
 */
#include "player_positions.h"

#include <algorithm>
#include <cmath>

namespace PlayerPositions {

namespace {

qint64 wholeMilliseconds(double seconds)
{
    // Cuts toward zero: 0.0009 s becomes 0 ms.
    return static_cast<qint64>(std::trunc(seconds * 1000.0));
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDuration(double seconds)
{
    // Negative input becomes 0 and fractions are dropped: 3723.9 gives 3723, which reads
    // "01:02:03".
    const qint64 total = static_cast<qint64>(std::trunc(std::max(seconds, 0.0)));
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 % 60;
    const qint64 rest = total % 60;
    if (hours < 1)
        return twoDigits(minutes) + u':' + twoDigits(rest);
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(rest);
}

QString formatRemaining(double position, double duration)
{
    const double left = duration - position;
    // A position past the end also lands here as zero, giving "-00:00".
    return u'-' + formatDuration(left < 1e-6 ? 0.0 : left);
}

double sliderValue(double position, double duration)
{
    const qint64 total = wholeMilliseconds(duration);
    if (total <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(wholeMilliseconds(position)) / static_cast<double>(total), 0.0, 1.0);
}

std::optional<double> sliderTarget(double value, double duration)
{
    const qint64 total = wholeMilliseconds(duration);
    if (total <= 0)
        return std::nullopt;
    // Half of 10.001 s is 5000.5 ms, cut to 5000 and returned as 5.0 s.
    return static_cast<double>(static_cast<qint64>(std::clamp(value, 0.0, 1.0) * static_cast<double>(total))) / 1000.0;
}

double relativeTarget(double position, double duration, double delta)
{
    const double target = position + delta;
    if (target < 0.0)
        return 0.0;
    // A duration under 1 ms sets no upper limit: from 5 s, a skip of 10 s goes to 15 with duration
    // 0, but to 12 with duration 12.
    if (duration >= 0.001 && target > duration)
        return duration;
    return target;
}

QString trackLabel(const PlaybackTrack &track)
{
    if (track.title)
        return *track.title;
    if (track.language)
        return *track.language;
    return QStringLiteral("Track %1").arg(track.id);
}

QString trackDetail(const PlaybackTrack &track)
{
    // Without a title, trackLabel already shows the language, so it is not repeated.
    if (track.title && track.language)
        return QStringLiteral("Language: %1").arg(*track.language);
    return {};
}

} // namespace PlayerPositions
