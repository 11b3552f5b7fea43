#pragma once

#include <QString>

#include <functional>

class PlaybackEngine;

// The cache and network settings a player applies before opening a stream. Live streams read
// further ahead and keep less behind the play position (50 MiB) than on-demand ones (80 MiB).
namespace BufferProfile {

enum class Kind { Live, OnDemand };

// Sets the profile's properties in order, logging each; the first property libmpv refuses ends
// the profile (logged), and what was set stays. True when the whole profile was applied.
bool apply(PlaybackEngine &engine, Kind kind, const std::function<void(const QString &)> &log);

} // namespace BufferProfile
