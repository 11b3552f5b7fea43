#pragma once

#include "playback_track.h"

#include <QString>

// The arithmetic and texts of the player's controls, shared by the player screen and the mini
// player. Positions and durations are in seconds, as the engine reports them.
namespace PlayerPositions {

// "05:09" under an hour, "01:02:03" from one hour on (hours grow past two digits as needed).
[[nodiscard]] QString formatDuration(double seconds);
// "-" and the time left; a difference below a microsecond counts as zero.
[[nodiscard]] QString formatRemaining(double position, double duration);
// position ÷ duration in whole milliseconds, limited to 0..1; 0 while the duration is zero.
[[nodiscard]] double sliderValue(double position, double duration);
// Where a slider value seeks to (whole milliseconds); nothing while the duration is zero.
[[nodiscard]] std::optional<double> sliderTarget(double value, double duration);
// A skip of `delta` seconds: not before 0, not past a known duration (at least 1 ms).
[[nodiscard]] double relativeTarget(double position, double duration, double delta);

// How a track reads in the track dialogs: its title, else its language, else "Track {id}".
[[nodiscard]] QString trackLabel(const PlaybackTrack &track);
// "Language: {language}" under a track that has both a title and a language; else empty.
[[nodiscard]] QString trackDetail(const PlaybackTrack &track);

} // namespace PlayerPositions
