/*
 * Sorts playlist items into channels, shows and episodes in two stages. The first walks the items
 * once and collects them in order of first appearance, using hash maps from names to vector
 * positions. The second sorts from the bottom up: episodes within a show, shows within a channel,
 * then the channels. Each latest date is asked for once and carried beside its group, so the sort
 * comparisons need not ask again.
 */
#include "catchup_grouping.h"

#include "text_whitespace.h"
#include "velmo_title_analysis.h"

#include <QDate>
#include "find_or_insert.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct DatedEpisode
{
    CatchupEpisode episode;
    std::optional<QDate> when; // the date as a calendar date, when it has three integer parts
};

struct Show
{
    QString title;
    QString logo;
    std::vector<DatedEpisode> episodes;
};

// showOf holds positions in shows, not pointers, because the vector may move its elements as it
// grows.
struct Channel
{
    QString name;
    std::vector<Show> shows;
    QHash<QString, size_t> showOf;
};

// Later first; one date before none; nothing for two without, where the caller decides.
std::optional<bool> latestFirst(const std::optional<QDate> &a, const std::optional<QDate> &b)
{
    // Two equal dates give false both ways, not nullopt, so the caller's comparison by name is
    // skipped and the stable sort keeps such entries in order of first appearance.
    if (a && b)
        return *a > *b;
    if (a || b)
        return a.has_value();
    return std::nullopt;
}

} // namespace

std::vector<CatchupChannelGroup> CatchupGrouping::group(const PlaylistIndex &index, const std::vector<qint32> &items)
{
    std::vector<Channel> channels;
    QHash<QString, size_t> channelOf;
    for (const qint32 i : items) {
        const VelmoPlaylistItem item = index.item(i);
        const QString name = item.name();
        const qsizetype separator = name.indexOf(u" - "_s);
        // Only the first separator counts: "News - Late - 2" goes to the channel "News". A name
        // without one becomes the channel name as a whole.
        const QString channelName = TextWhitespace::trimmed(separator < 0 ? QStringView(name) : QStringView(name).left(separator));
        const QString title = VelmoService::extractCatchupTitle(name).value_or(name);

        // The size passed is the position a new channel will take, so the push_back has to follow
        // before anything else is added.
        const auto [channelIndex, newChannel] = findOrInsert(channelOf, channelName, channels.size());
        if (newChannel)
            channels.push_back({channelName, {}, {}});
        Channel &channel = channels[channelIndex];
        const auto [showIndex, newShow] = findOrInsert(channel.showOf, title, channel.shows.size());
        if (newShow)
            channel.shows.push_back({title, item.logo(), {}});

        CatchupEpisode episode = CatchupEpisode::fromItem(item);
        // The date is read before the episode is moved into its show on the next line.
        const std::optional<QDate> when = CatchupDates::episodeDate(episode.date);
        channel.shows[showIndex].episodes.push_back({std::move(episode), when});
    }

    std::vector<CatchupChannelGroup> result;
    result.reserve(channels.size());
    for (Channel &channel : channels) {
        std::vector<std::pair<CatchupGroup, std::optional<QDate>>> shows;
        for (Show &show : channel.shows) {
            // Newest first: as calendar dates when both read as dates, else by the raw text
            // (greater first, so episodes without a date go last).
            std::stable_sort(show.episodes.begin(), show.episodes.end(), [](const DatedEpisode &a, const DatedEpisode &b) {
                if (a.when && b.when)
                    return *a.when > *b.when;
                return a.episode.date > b.episode.date;
            });
            QList<CatchupEpisode> episodes;
            for (DatedEpisode &e : show.episodes)
                episodes.append(std::move(e.episode));
            CatchupGroup group{show.title, channel.name, std::move(episodes), show.logo};
            const std::optional<QDate> latest = group.latestEpisodeDate();
            shows.emplace_back(std::move(group), latest);
        }
        std::stable_sort(shows.begin(), shows.end(), [](const auto &a, const auto &b) {
            return latestFirst(a.second, b.second).value_or(a.first.title < b.first.title);
        });
        QList<CatchupGroup> sortedShows;
        for (auto &[show, latest] : shows)
            sortedShows.append(std::move(show));
        result.push_back(CatchupChannelGroup{channel.name, std::move(sortedShows)});
    }
    std::vector<std::pair<CatchupChannelGroup, std::optional<QDate>>> keyed;
    for (CatchupChannelGroup &channel : result) {
        // As with the shows above, the date has to be taken before the channel is moved from.
        const auto latest = channel.latestEpisodeDate();
        keyed.emplace_back(std::move(channel), latest);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return latestFirst(a.second, b.second).value_or(a.first.channel < b.first.channel);
    });
    // The elements left here have been moved from; the vector is emptied and refilled in sorted
    // order.
    result.clear();
    for (auto &[channel, latest] : keyed)
        result.push_back(std::move(channel));
    return result;
}
