#include "live_playlist.h"

#include "demo_catalog.h"

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

qint64 LivePlaylist::mediaSequence(qint64 msecsSinceEpoch)
{
    const qint64 newest = msecsSinceEpoch / (DemoCatalog::liveSegmentSeconds * 1000);
    return newest - DemoCatalog::liveWindowSegments + 1;
}

QByteArray LivePlaylist::render(qint64 msecsSinceEpoch, const QString &channelId)
{
    const qint64 first = mediaSequence(msecsSinceEpoch);
    const int loop = DemoCatalog::liveSegmentCount;
    // One discontinuity per wrap of the loop; those before the first listed segment have slid
    // out of the window and are counted here instead (a wrap right at the first segment too,
    // since its tag would only relate to a segment no longer listed).
    const qint64 discontinuitiesGone = first / loop;

    QString text = u"#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:%1\n"
                   u"#EXT-X-MEDIA-SEQUENCE:%2\n#EXT-X-DISCONTINUITY-SEQUENCE:%3\n"_s.arg(
                       QString::number(DemoCatalog::liveSegmentSeconds), QString::number(first),
                       QString::number(discontinuitiesGone));
    for (qint64 sequence = first; sequence < first + DemoCatalog::liveWindowSegments; ++sequence) {
        const qint64 file = sequence % loop;
        if (file == 0 && sequence != first)
            text += u"#EXT-X-DISCONTINUITY\n"_s;
        text += u"#EXTINF:%1.000,\n%2/seg%3.ts\n"_s.arg(QString::number(DemoCatalog::liveSegmentSeconds), channelId,
                                                       QString::number(file));
    }
    return text.toUtf8();
}

} // namespace DemoPortalDetail
