#pragma once

#include "velmo_models.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// What the categorisation needs to know about each entry of a loaded playlist and that does not
// change between keystrokes: lower-cased names and URL names (for search), the adult and
// special-event marks, group, name, season and episode ranks, and the versions of each name.
// Built once per load (it is the expensive part), then shared read-only.
class PlaylistIndex
{
public:
    explicit PlaylistIndex(VelmoPlaylist playlist);

    [[nodiscard]] const VelmoPlaylist &playlist() const { return _playlist; }
    [[nodiscard]] qsizetype size() const { return _playlist.size(); }
    [[nodiscard]] VelmoPlaylistItem item(qint32 i) const { return _playlist.at(i); }

    // Name or group holds "adult" or "xxx" in any letter case.
    [[nodiscard]] bool isAdult(qint32 i) const { return _flags[size_t(i)] & Adult; }
    [[nodiscard]] bool isSpecialEvent(qint32 i) const { return _flags[size_t(i)] & SpecialEvent; }
    [[nodiscard]] bool anySpecialEvent() const { return _anySpecialEvent; }

    // Distinct non-null group values by first appearance; -1 for a null group.
    [[nodiscard]] const QStringList &groups() const { return _groups; }
    [[nodiscard]] qint32 groupId(qint32 i) const { return _groupId[size_t(i)]; }

    // Rank of the exact name among the distinct names in code-unit order.
    [[nodiscard]] qint32 nameRank(qint32 i) const { return _nameRank[size_t(i)]; }
    // Every item of a name rank, in file order: the versions of that name.
    [[nodiscard]] std::vector<qint32> itemsOfName(qint32 rank) const;
    // Every item ordered by (name rank, file order), and where each rank starts in it (one more
    // entry than there are distinct names: the end).
    [[nodiscard]] const std::vector<qint32> &itemsByName() const { return _byName; }
    [[nodiscard]] const std::vector<qint32> &nameRankStarts() const { return _nameStart; }

    // Rank of the URL's season token among all season tokens in code-unit order, or -1.
    [[nodiscard]] qint32 seasonRank(qint32 i) const { return _seasonRank[size_t(i)]; }
    // Whether any item of a name rank has a season token.
    [[nodiscard]] bool nameHasSeason(qint32 rank) const { return _nameHasSeason[size_t(rank)]; }
    [[nodiscard]] const QString &seasonToken(qint32 rank) const { return _seasonTokens[rank]; }
    // Rank of the URL's episode token in code-unit order, or -1 without one.
    [[nodiscard]] qint32 episodeRank(qint32 i) const { return _episodeRank[size_t(i)]; }

    // Marks (in `matched`, one byte per item) the items whose lower-cased name or lower-cased
    // URL name contains needle, itself lower-cased UTF-8.
    void markMatches(const QByteArray &needle, std::vector<char> &matched) const;

private:
    enum Flag : quint8 { Adult = 1, SpecialEvent = 2 };

    void indexNames();
    void indexSeasonsAndEpisodes();

    VelmoPlaylist _playlist;
    std::vector<quint8> _flags;
    bool _anySpecialEvent = false;
    QStringList _groups;
    std::vector<qint32> _groupId;
    std::vector<qint32> _nameRank;
    std::vector<qint32> _byName;      // item indexes ordered by (name rank, file order)
    std::vector<qint32> _nameStart;   // start of each name rank in _byName, plus the end
    std::vector<qint32> _seasonRank;
    std::vector<char> _nameHasSeason; // per name rank
    QStringList _seasonTokens;
    std::vector<qint32> _episodeRank;
    // Lower-cased names, and lower-cased URL names, each followed by a NUL.
    QByteArray _nameSearchText;
    QByteArray _urlSearchText;
    std::vector<quint32> _nameOffset; // per item, and one past the last
    std::vector<quint32> _urlNameOffset;
};
