#pragma once

#include "display_list.h"
#include "playlist_index.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// How the playlist screen sorts a loaded playlist into groups and a display list: the available
// groups in display order, the default selection, the filter by group and search text, the
// versions of an entry and the guide-channel grouping of live lists. The screen owns one and
// calls it on every load, group change and keystroke.
class PlaylistCategorization
{
public:
    static inline const QString catchupGroup = QStringLiteral("Catchup");
    static inline const QString specialEventsGroup = QStringLiteral("Special Events");
    static inline const QString currentlyWatchingGroup = QStringLiteral("_currently_watching");

    // After a successful load: the available groups, then the default selection, then the filter.
    void setPlaylist(std::shared_ptr<const PlaylistIndex> index);
    // After a failed load: no items, no groups, an empty display list.
    void clear();

    void _onGroupSelected(std::optional<QString> group);
    void _onSearchChanged(const QString &text);
    // Lower-cased, trimmed channel name -> guide channel id.
    void setGuideChannelMap(QHash<QString, QString> map) { _guideChannelMap = std::move(map); }
    [[nodiscard]] const QHash<QString, QString> &guideChannelMap() const { return _guideChannelMap; }

    [[nodiscard]] const QStringList &availableGroups() const { return _availableGroups; }
    [[nodiscard]] const std::optional<QString> &selectedGroup() const { return _selectedGroup; }
    [[nodiscard]] const QString &searchText() const { return _searchText; }
    [[nodiscard]] std::shared_ptr<const DisplayList> displayList() const { return _displayList; }
    // No group chosen, nothing searched and live groups in the playlist: the playlist screen then
    // shows its category overview instead of the list.
    [[nodiscard]] bool showsOverview() const
    {
        return !_selectedGroup && _searchText.isEmpty() && _hasLiveChannelGroups();
    }
    // Set by the playlist screen: while the overview is shown the display list is left empty (at a
    // million entries forming it is a sort of every title and tens of megabytes nobody sees).
    void setOverviewReplacesList(bool replaces) { _overviewReplacesList = replaces; }

    [[nodiscard]] bool _isLiveChannelGroup() const;
    [[nodiscard]] QStringList _getLiveChannelGroups() const;
    [[nodiscard]] bool _hasLiveChannelGroups() const { return !_getLiveChannelGroups().isEmpty(); }
    // Every item of the whole playlist with exactly the same name, in file order, itself included.
    [[nodiscard]] QList<VelmoPlaylistItem> _getDuplicatesForItem(const VelmoPlaylistItem &item) const;

    // How a live list is drawn when entries share a guide channel: per display-list entry.
    struct LiveRow
    {
        QString guideId;              // empty: the entry has none
        bool drawn = true;            // false for members that the first member of their group stands for
        QList<qint32> memberIndexes;  // on a drawn entry with a guide id: the item indexes of its group
    };
    [[nodiscard]] std::vector<LiveRow> liveRows() const;

    void _extractAvailableGroups();
    void _applyFilter();

private:
    [[nodiscard]] std::vector<qint32> keptItems() const;
    void appendSpecialEvents(DisplayList &list, const std::vector<qint32> &specials, bool restEmpty) const;
    void appendTitles(DisplayList &list, const std::vector<qint32> &rest) const;

    std::shared_ptr<const PlaylistIndex> _index;
    QStringList _availableGroups;
    std::optional<QString> _selectedGroup;
    QString _searchText;
    QHash<QString, QString> _guideChannelMap;
    std::shared_ptr<const DisplayList> _displayList = std::make_shared<DisplayList>();
    bool _overviewReplacesList = false;
};
