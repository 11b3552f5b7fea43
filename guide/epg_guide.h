#pragma once

#include "epg_program.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// The programmes of a guide by guide channel id (compared exactly), each channel's in start
// order. Made whole by a reader and never changed after: the interface reads it while the next
// one is being made.
class EpgGuide
{
public:
    // One channel's programmes, with what makes its lookups binary searches.
    struct Channel
    {
        QList<EpgProgram> programs;
        std::vector<qint64> startMs;      // programs[i].start
        std::vector<qint64> latestStopMs; // the latest stop among programs[0..i]
    };

    // Takes the programmes of each channel in any order; they are sorted by start (programmes
    // that start together keep their order).
    explicit EpgGuide(QHash<QString, QList<EpgProgram>> programsByChannel = {});

    // The first programme in start order that started before `now` and stops after it, if any.
    [[nodiscard]] const EpgProgram *nowPlaying(const QString &channelId, const QDateTime &now) const;
    // The first programme in start order that starts at `now` or later, if any.
    [[nodiscard]] const EpgProgram *nextAfter(const QString &channelId, const QDateTime &now) const;
    // The channel's programmes (empty for a channel the guide does not know).
    [[nodiscard]] QList<EpgProgram> programs(const QString &channelId) const;
    // The ids, in the byte order of their UTF-8 forms.
    [[nodiscard]] QStringList channelIds() const;
    [[nodiscard]] qsizetype channelCount() const { return _channels.size(); }
    [[nodiscard]] bool isEmpty() const { return _channels.isEmpty(); }

private:
    QHash<QString, Channel> _channels;
};
