#pragma once

#include <QHash>
#include <QString>

class EpgCacheService;

// The guide line under a live channel: "{programme title} • {timeRange}" of what is on now on the
// guide channel that the channel's name (lower-cased, trimmed) maps to; empty while the guide is
// not loaded, the map is empty, the name maps to nothing or nothing is on.
[[nodiscard]] QString buildEpgSubtitle(const QString &name, const QHash<QString, QString> &guideChannelMap,
                                       const EpgCacheService &guide);
