/*
 * Chains two lookups, name to guide channel and channel to current programme, and stops with an
 * empty string at the first that finds nothing; the map's keys must be lower-cased and trimmed.
 */
#include "epg_subtitle.h"

#include "epg_cache_service.h"
#include "text_whitespace.h"

using namespace Qt::StringLiterals;

QString buildEpgSubtitle(const QString &name, const QHash<QString, QString> &guideChannelMap,
                         const EpgCacheService &guide)
{
    if (!guide.isLoaded() || guideChannelMap.isEmpty())
        return {};
    const QString channelId = guideChannelMap.value(TextWhitespace::trimmed(name.toLower()));
    if (channelId.isEmpty())
        return {};
    const EpgProgram *on = guide.getNowPlaying(channelId);
    return on ? on->title + u" • "_s + on->timeRange() : QString();
}
