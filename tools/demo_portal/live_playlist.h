#pragma once

#include <QByteArray>
#include <QString>

namespace DemoPortalDetail {

// A never-ending live HLS media playlist over the looped demo segments. The window is computed
// from the wall clock: segment number n (counted from the epoch) becomes the newest one listed
// at n * segment length, so every client sees the same, steadily advancing media sequence.
// Where the loop wraps to its first segment an EXT-X-DISCONTINUITY is written, because the
// timestamps jump back there.
class LivePlaylist
{
public:
    // The playlist at the given time; segment URIs are relative: "{channelId}/seg{k}.ts".
    static QByteArray render(qint64 msecsSinceEpoch, const QString &channelId);

    // Sequence number of the first listed segment at that time.
    static qint64 mediaSequence(qint64 msecsSinceEpoch);
};

} // namespace DemoPortalDetail
