/*
 * Finds the playlist entries that can play a given title. findSources walks the playlist once to
 * collect the entries in the type's groups and a sample of names, then compares names within those
 * groups. If that finds nothing, it compares them across the whole playlist. The other functions
 * are the filters it applies, and they keep nothing between calls apart from constant lookup sets.
 */
#include "content_source_matching.h"

#include "play_from_playlist_matches.h"
#include "title_matching.h"
#include "velmo_title_analysis.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype sampleSize = 20;

// The title forms an entry's name is compared with, as written and lower-cased.
struct TitleForms
{
    QString title;
    QString clean;
    QString titleLower;
    QString cleanLower;

    // Whole names are compared, not parts: for "Dune (2021)" with the clean form "Dune", the entry
    // "DUNE" matches and "Dune 2" does not. The exact test comes first and saves lower-casing the
    // name when it succeeds.
    [[nodiscard]] bool named(const QString &name) const
    {
        if (name == title || name == clean)
            return true;
        const QString lower = TitleMatching::lowerCased(name);
        return lower == titleLower || lower == cleanLower;
    }
};

QList<VelmoPlaylistItem> matchesAmong(const QList<VelmoPlaylistItem> &entries, const TitleForms &forms)
{
    QList<VelmoPlaylistItem> matches;
    for (const VelmoPlaylistItem &entry : entries) {
        if (forms.named(entry.name()) && ContentSourceMatching::isPlayable(entry.url()))
            matches.append(entry);
    }
    return matches;
}

} // namespace

bool ContentSourceMatching::isPlayable(QStringView url)
{
    static const QSet<QString> excluded{u"avi"_s, u"wmv"_s, u"flv"_s, u"divx"_s, u"xvid"_s, u"srt"_s};
    const std::optional<QString> extension = VelmoService::getFileExtension(url);
    return !extension || !excluded.contains(*extension);
}

bool ContentSourceMatching::isInGroupOf(const VelmoPlaylistItem &entry, const QString &type)
{
    static const QSet<QString> movieGroups{u"movie"_s, u"movies"_s};
    static const QSet<QString> seriesGroups{u"series"_s, u"tv"_s, u"tv series"_s};
    const QString lowerType = TitleMatching::lowerCased(type);
    // A null pointer stands for a type without groups of its own, which lets all entries through.
    const QSet<QString> *groups = lowerType == u"movie"_s ? &movieGroups
        : lowerType == u"series"_s                     ? &seriesGroups
                                                       : nullptr;
    if (!groups)
        return true;
    const std::optional<QString> group = entry.group();
    // The group's full name has to be in the set: "Movies" belongs to a "movie", "Action Movies"
    // does not.
    return group && groups->contains(TitleMatching::lowerCased(*group));
}

ContentSourceMatching::Search ContentSourceMatching::findSources(const VelmoPlaylist &playlist, const QString &title,
                                                                 const QString &type)
{
    Search search;
    search.cleanTitle = PlayFromPlaylistMatches::bareTitle(title);
    const TitleForms forms{title, search.cleanTitle, TitleMatching::lowerCased(title),
                           TitleMatching::lowerCased(search.cleanTitle)};

    QSet<QString> seen;
    QList<VelmoPlaylistItem> everything;
    QList<VelmoPlaylistItem> inGroups;
    everything.reserve(playlist.size());
    for (const VelmoPlaylistItem &entry : playlist) {
        everything.append(entry);
        if (isInGroupOf(entry, type))
            inGroups.append(entry);
        // Sampled from all entries, whatever their group, so the names also show what the group
        // filter left out. Once 20 are found, no further names are looked at.
        if (search.sampleNames.size() < sampleSize) {
            const QString name = entry.name();
            if (!seen.contains(name)) {
                seen.insert(name);
                search.sampleNames.append(name);
            }
        }
    }
    // Counted before names are compared, so zero here means that the group filter left nothing,
    // rather than that no name matched.
    search.inTypeGroups = inGroups.size();
    search.matches = matchesAmong(inGroups, forms);
    // Catches titles filed under other groups, such as a film in "Drama". One match within the
    // type's groups is enough to skip this wider search.
    if (search.matches.isEmpty()) {
        search.searchedEverything = true;
        search.matches = matchesAmong(everything, forms);
    }
    return search;
}
