#pragma once

#include <QList>
#include <QString>

#include <optional>

// One entry of the engine's audio or subtitle list: a libmpv track, or one of the two
// pseudo-tracks "auto" (let libmpv choose) and "no" (none) that head every list.
struct PlaybackTrack
{
    QString id; // the libmpv track id as text, or "auto" / "no"
    std::optional<QString> title;
    std::optional<QString> language;

    [[nodiscard]] static PlaybackTrack automatic() { return {QStringLiteral("auto"), {}, {}}; }
    [[nodiscard]] static PlaybackTrack none() { return {QStringLiteral("no"), {}, {}}; }

    friend bool operator==(const PlaybackTrack &, const PlaybackTrack &) = default;
};

using PlaybackTrackList = QList<PlaybackTrack>;
