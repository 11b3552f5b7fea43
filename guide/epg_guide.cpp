/*
 * Finds a channel's current and next programme by binary search. The constructor sorts each
 * channel's programmes by start and lays two arrays of milliseconds beside them, where one index
 * means the same programme in all three. The lookups search those arrays and return pointers into
 * the guide's own lists, so a pointer must not outlive the guide.
 */
#include "epg_guide.h"

#include <algorithm>

EpgGuide::EpgGuide(QHash<QString, QList<EpgProgram>> programsByChannel)
{
    _channels.reserve(programsByChannel.size());
    for (auto it = programsByChannel.begin(); it != programsByChannel.end(); ++it) {
        Channel channel;
        channel.programs = std::move(it.value());
        // A stable sort keeps programmes with equal starts in the order they were given.
        std::stable_sort(channel.programs.begin(), channel.programs.end(),
                         [](const EpgProgram &a, const EpgProgram &b) { return a.start < b.start; });
        channel.startMs.reserve(size_t(channel.programs.size()));
        channel.latestStopMs.reserve(size_t(channel.programs.size()));
        qint64 latest = std::numeric_limits<qint64>::min();
        for (const EpgProgram &program : std::as_const(channel.programs)) {
            channel.startMs.push_back(program.start.toMSecsSinceEpoch());
            // A running maximum: stops of 10, 30 and 20 are stored as 10, 30, 30. It does not
            // decrease, so it can be searched even where programmes overlap.
            latest = std::max(latest, program.stop.toMSecsSinceEpoch());
            channel.latestStopMs.push_back(latest);
        }
        _channels.insert(it.key(), std::move(channel));
    }
}

const EpgProgram *EpgGuide::nowPlaying(const QString &channelId, const QDateTime &now) const
{
    const auto found = _channels.constFind(channelId);
    if (found == _channels.cend())
        return nullptr;
    const Channel &channel = *found;
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // Those that started before now are a prefix; the first of them still on is the first whose
    // latest stop so far lies after now.
    const auto started = std::lower_bound(channel.startMs.begin(), channel.startMs.end(), nowMs);
    const auto prefixEnd = channel.latestStopMs.begin() + (started - channel.startMs.begin());
    // With programmes 0-15, 10-40 and 20-30 the latest stops are 15, 40, 40. At 25 all three have
    // started, and the first value above 25 is at index 1, so 10-40 is returned. The first entry
    // above now is where the maximum rose, so that programme's own stop lies after now. One that
    // ends exactly now is over.
    const auto on = std::upper_bound(channel.latestStopMs.begin(), prefixEnd, nowMs);
    if (on == prefixEnd)
        return nullptr;
    return &channel.programs[on - channel.latestStopMs.begin()];
}

const EpgProgram *EpgGuide::nextAfter(const QString &channelId, const QDateTime &now) const
{
    const auto found = _channels.constFind(channelId);
    if (found == _channels.cend())
        return nullptr;
    // A programme starting exactly now is found here, while nowPlaying() does not count it as
    // started yet.
    const auto next = std::lower_bound(found->startMs.begin(), found->startMs.end(), now.toMSecsSinceEpoch());
    return next == found->startMs.end() ? nullptr : &found->programs[next - found->startMs.begin()];
}

QList<EpgProgram> EpgGuide::programs(const QString &channelId) const
{
    // An unknown channel gives a default Channel and so an empty list.
    return _channels.value(channelId).programs;
}

QStringList EpgGuide::channelIds() const
{
    QStringList ids = _channels.keys();
    // UTF-16 code units sort surrogates before U+E000..U+FFFF; code points (UTF-8 bytes) do not.
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
        return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](QChar x, QChar y) {
            // Lifts surrogates above all other units: 0xD83D ranks as 0x1D83D, after 0xFF01, which
            // as a plain unit it would precede.
            const auto rank = [](QChar c) { return c.isSurrogate() ? c.unicode() + 0x10000u : uint(c.unicode()); };
            return rank(x) < rank(y);
        });
    });
    return ids;
}
