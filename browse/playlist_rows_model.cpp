/*
 * Turns the flat row table that PlaylistRows::build makes from a display list into what a list
 * view shows. A row holds only its kind and positions (entry, child, grandchild), and data() looks
 * the texts up through them in _list or _liveRows, so the rows and both lists must belong
 * together. A new list arrives through releaseRows() and replace(), opened or closed cards through
 * expansionChanged(), and the view must be told of exactly the rows that rowCount() gains or
 * loses. The open cards and favourite names belong to the caller, who has to say when they
 * changed.
 */
#include "playlist_rows_model.h"

#include "epg_subtitle.h"
#include "velmo_title_analysis.h"

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;
using PlaylistRows::Kind;
using PlaylistRows::Row;

namespace {

// The switch has no default, so a compiler can warn when a new Kind has no name here.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::SpecialEventsHeader: return u"specialEventsHeader"_s;
    case Kind::SpecialEventCard: return u"specialEventCard"_s;
    case Kind::SpecialEventRow: return u"specialEventRow"_s;
    case Kind::Divider: return u"divider"_s;
    case Kind::CatchupChannelCard: return u"catchupChannelCard"_s;
    case Kind::CatchupShowCard: return u"catchupShowCard"_s;
    case Kind::CatchupEpisodeRow: return u"catchupEpisodeRow"_s;
    case Kind::SeasonCard: return u"seasonCard"_s;
    case Kind::EpisodeRow: return u"episodeRow"_s;
    case Kind::ItemCard: return u"itemCard"_s;
    case Kind::ChannelRow: return u"channelRow"_s;
    case Kind::GroupedChannelCard: return u"groupedChannelCard"_s;
    case Kind::SourceRow: return u"sourceRow"_s;
    }
    return {};
}

int depthOf(Kind kind)
{
    switch (kind) {
    case Kind::SpecialEventRow:
    case Kind::CatchupShowCard:
    case Kind::EpisodeRow:
    case Kind::SourceRow:
        return 1;
    case Kind::CatchupEpisodeRow:
        return 2;
    default:
        return 0;
    }
}

// Compares positions, not content, so it only means something for rows built from the same display
// list.
bool sameRow(const Row &a, const Row &b)
{
    return a.kind == b.kind && a.entry == b.entry && a.child == b.child && a.grandchild == b.grandchild;
}

// The order of the rows: by entry, a card before its content (child and grandchild -1 first).
bool comesBefore(const Row &a, const Row &b)
{
    return std::tie(a.entry, a.child, a.grandchild) < std::tie(b.entry, b.child, b.grandchild);
}

// Quality, size and warning of a file entry.
QVariant fileDetail(const VelmoPlaylistItem &item, int role)
{
    const QString fileName = PlaylistRows::fileNameOf(item);
    switch (role) {
    case PlaylistRowsModel::QualityRole:
        return VelmoService::detectQuality(fileName);
    case PlaylistRowsModel::FileSizeRole:
        return VelmoService::extractFileSize(fileName).value_or(QString());
    case PlaylistRowsModel::WarningRole: {
        const QString url = item.url();
        const std::optional<QString> extension = VelmoService::getFileExtension(url);
        // A problematic address without a recognisable extension gives no warning, as there would
        // be nothing to print.
        return VelmoService::isProblematicFormat(url) && extension ? extension->toUpper() : QString();
    }
    default:
        return {};
    }
}

} // namespace

// The context's pointers are copied, not owned: what they point to must outlive the model. Only
// the guide may be null; the others are used without a check.
PlaylistRowsModel::PlaylistRowsModel(Context context, QObject *parent)
    : QAbstractListModel(parent)
    , _context(context)
{
}

int PlaylistRowsModel::rowCount(const QModelIndex &parent) const
{
    // While released, _rows is empty but the view still counts on the old rows, so the remembered
    // number is given until replace() announces the change.
    return parent.isValid() ? 0 : _released ? _shownCount : int(_rows.size());
}

QHash<int, QByteArray> PlaylistRowsModel::roleNames() const
{
    return {{KindRole, "kind"},         {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {LogoRole, "logo"},         {BadgeRole, "badge"},       {DetailRole, "detail"},
            {ExpandedRole, "expanded"}, {QualityRole, "quality"},   {FileSizeRole, "fileSize"},
            {VersionsTextRole, "versionsText"}, {WarningRole, "warning"}, {FavoriteRole, "favorite"},
            {DepthRole, "depth"}};
}

void PlaylistRowsModel::releaseRows()
{
    // A second call would overwrite _shownCount with the size of the emptied table, 0, and
    // replace() would then announce the wrong rows.
    if (_released)
        return;
    _shownCount = int(_rows.size());
    _released = true;
    _rows = {};
    _liveRows = {};
    // An empty list instead of a null pointer, so code that reads *_list keeps working. The old
    // list is freed here only if nobody else shares it.
    _list = std::make_shared<DisplayList>();
}

void PlaylistRowsModel::replace(std::shared_ptr<const DisplayList> list,
                                std::vector<PlaylistCategorization::LiveRow> liveRows, QString selectedGroup)
{
    // Does nothing if the caller has already released the rows; otherwise it records the old count
    // that the steps below compare with.
    releaseRows();
    _list = std::move(list);
    _liveRows = std::move(liveRows);
    _selectedGroup = std::move(selectedGroup);
    // Built while _released is still set: rowCount() goes on giving the old count until the begin
    // call below has been made, as the view expects.
    _rows = PlaylistRows::build(*_list, _liveRows, *_context.expanded);
    // Only the difference in length is announced. From 10 rows to 7, rows 7 to 9 are removed; from
    // 7 to 10, the same rows are inserted.
    const int before = _shownCount;
    const int after = int(_rows.size());
    if (after < before)
        beginRemoveRows({}, after, before - 1);
    else if (after > before)
        beginInsertRows({}, before, after - 1);
    // This is the moment rowCount() switches to the new table, so it has to lie between the begin
    // and end calls.
    _released = false;
    if (after < before)
        endRemoveRows();
    else if (after > before)
        endInsertRows();
    // The kept rows may now stand for quite different entries, so no roles are named and the view
    // reads all of them again. With 10 rows before and 7 after, that is rows 0 to 6.
    if (const int kept = std::min(before, after); kept > 0)
        Q_EMIT dataChanged(index(0), index(kept - 1));
    Q_EMIT replaced();
}

void PlaylistRowsModel::expansionChanged()
{
    // The display list is unchanged, so positions in the new table can be compared with those in
    // the old one.
    PlaylistRows::RowTable rows = PlaylistRows::build(*_list, _liveRows, *_context.expanded);
    // Both lists run in the same order and differ only by the content of the cards that opened or
    // closed, which may be several runs apart (one show title opens on every open channel): walk
    // them side by side and remove or insert each differing run, so the rows in between stay.
    std::vector<Row> &shown = _rows.list(); // turns into rows as the walk goes on
    size_t at = 0;   // in shown
    size_t next = 0; // in rows
    while (at < shown.size() || next < rows.size()) {
        // Up to here both tables agree, so at and next stay equal throughout the walk; they are
        // kept apart only to say which table is meant.
        if (at < shown.size() && next < rows.size() && sameRow(shown[at], rows[next])) {
            ++at;
            ++next;
            continue;
        }
        // Shown rows that sort before the next wanted row are gone from the new table. With A, A0,
        // A1, B shown and A, B wanted, the walk stops at 1, end runs to 3 and rows 1 to 2 go in
        // one step. Once rows is used up, everything left in shown goes.
        size_t end = at;
        while (end < shown.size() && (next == rows.size() || comesBefore(shown[end], rows[next])))
            ++end;
        if (end > at) {
            beginRemoveRows({}, int(at), int(end - 1));
            shown.erase(shown.begin() + qsizetype(at), shown.begin() + qsizetype(end));
            endRemoveRows();
            continue;
        }
        // Had rows run out, the removal above would have taken the rest, so rows[next] exists.
        // With A, B shown and A, A0, A1, B wanted, end runs from 2 to 3, rows 1 to 2 are inserted
        // and both positions move on to B at 3.
        end = next + 1; // rows[next] does not come after shown[at]: it is new
        while (end < rows.size() && (at == shown.size() || comesBefore(rows[end], shown[at])))
            ++end;
        std::vector<Row> opened;
        for (size_t row = next; row < end; ++row)
            opened.push_back(rows[row]);
        beginInsertRows({}, int(at), int(at + opened.size() - 1));
        shown.insert(shown.begin() + qsizetype(at), opened.begin(), opened.end());
        endInsertRows();
        at += end - next;
        next = end;
    }
    _rows = std::move(rows); // the same rows, stored only if need be
    // An opened card keeps its own row, so the walk reports nothing for it; its expanded state has
    // to be announced separately. The whole range is named because one key can open several cards.
    if (!_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(_rows.size()) - 1), {ExpandedRole});
}

void PlaylistRowsModel::favoritesChanged()
{
    // Favourites go by name, so one change can touch several rows; all are announced instead of
    // searching for them.
    if (!_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(_rows.size()) - 1), {FavoriteRole});
}

void PlaylistRowsModel::guideChanged()
{
    // The guide line is not stored anywhere: announcing the role makes the view ask again, and
    // textOf() forms it from the current guide.
    if (!_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(_rows.size()) - 1), {SubtitleRole});
}

VelmoPlaylistItem PlaylistRowsModel::itemAt(int row) const
{
    // The bounds check also covers the time between releaseRows() and replace(), when _rows is
    // empty and each row gives a null item.
    if (row < 0 || row >= int(_rows.size()))
        return {};
    const Row &r = _rows[size_t(row)];
    switch (r.kind) {
    case Kind::SpecialEventRow:
        return _list->specialEventGroup(r.entry).items.at(r.child);
    case Kind::CatchupEpisodeRow:
        return _list->catchupChannelGroup(r.entry).shows.at(r.child).episodes.at(r.grandchild).item;
    case Kind::EpisodeRow:
        return _list->seasonGroup(r.entry).episodes.at(r.child);
    case Kind::ItemCard:
    case Kind::ChannelRow:
    case Kind::GroupedChannelCard:
        return _list->item(r.entry);
    // A source row has no entry of its own in the display list: entry picks the live row, child
    // one of its members, and the member is an index into the whole playlist.
    case Kind::SourceRow:
        return _list->playlist.at(_liveRows[size_t(r.entry)].memberIndexes.at(r.child));
    default:
        return {};
    }
}

std::optional<SeasonGroup> PlaylistRowsModel::seasonAt(int row) const
{
    if (row < 0 || row >= int(_rows.size()) || _rows[size_t(row)].kind != Kind::SeasonCard)
        return std::nullopt;
    return _list->seasonGroup(_rows[size_t(row)].entry);
}

// For live channel rows only: their entry number is also the index into _liveRows, which is not
// checked here.
QString PlaylistRowsModel::groupedChannelId(const Row &row) const
{
    return _liveRows[size_t(row.entry)].guideId;
}

// The keys come from names and ids, not row numbers, so a card stays open when a new list moves
// it. Cards of the same kind that share a key open and close together; a show's key is its title
// alone, whatever its channel.
QString PlaylistRowsModel::cardKey(int row) const
{
    if (row < 0 || row >= int(_rows.size()))
        return {};
    const Row &r = _rows[size_t(row)];
    switch (r.kind) {
    case Kind::SpecialEventCard:
        return PlaylistRows::specialEventKey(_list->specialEventGroup(r.entry));
    case Kind::CatchupChannelCard:
        return _list->catchupChannelGroup(r.entry).channel;
    case Kind::CatchupShowCard:
        return _list->catchupChannelGroup(r.entry).shows.at(r.child).title;
    case Kind::SeasonCard:
        return PlaylistRows::seasonKey(_list->seasonGroup(r.entry));
    case Kind::GroupedChannelCard:
        return groupedChannelId(r);
    default:
        return {};
    }
}

QVariant PlaylistRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex goes by rowCount(), which still gives the old count while the rows are released,
    // so an index can pass it although _rows is empty.
    if (size_t(index.row()) >= _rows.size())
        return {};
    const Row &row = _rows[size_t(index.row())];
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case DepthRole:
        return depthOf(row.kind);
    case ExpandedRole: {
        const ExpandedCards &open = *_context.expanded;
        const QString key = cardKey(index.row());
        // Each set is asked only for its own kinds of card, so a season and a show with equal keys
        // do not open each other. Catch-up channels and grouped channels share one set.
        switch (row.kind) {
        case Kind::SpecialEventCard: return open.specialEvents.contains(key);
        case Kind::CatchupChannelCard:
        case Kind::GroupedChannelCard: return open.channels.contains(key);
        case Kind::CatchupShowCard: return open.catchupShows.contains(key);
        case Kind::SeasonCard: return open.seasons.contains(key);
        default: return false;
        }
    }
    case FavoriteRole: {
        const VelmoPlaylistItem item = itemAt(index.row());
        // The null test comes first because rows such as headers and dividers have no item to take
        // a name from.
        return !item.isNull() && _context.favoriteNames->contains(item.name());
    }
    default:
        return textOf(row, role);
    }
}

// Each kind answers only the roles it has a text for; any other role gives an invalid QVariant, so
// a delegate must cope with missing values.
QVariant PlaylistRowsModel::textOf(const Row &row, int role) const
{
    switch (row.kind) {
    case Kind::SpecialEventsHeader:
        if (role == TitleRole) return u"Special Events"_s;
        if (role == BadgeRole) return QString::number(_list->headerCount(row.entry));
        return {};
    case Kind::SpecialEventCard: {
        const SpecialEventGroup &group = _list->specialEventGroup(row.entry);
        if (role == TitleRole) return group.channel;
        if (role == DetailRole) return PlaylistRows::specialEventCount(group.items.size());
        return {};
    }
    case Kind::SpecialEventRow: {
        const QString name = _list->specialEventGroup(row.entry).items.at(row.child).name();
        if (role == TitleRole) return VelmoService::extractSpecialEventTitle(name);
        if (role == SubtitleRole) {
            const std::optional<QString> date = VelmoService::extractCatchupDate(name);
            return date ? VelmoService::formatCatchupDate(*date) : QString();
        }
        return {};
    }
    case Kind::Divider:
        return {};
    case Kind::CatchupChannelCard: {
        const CatchupChannelGroup &group = _list->catchupChannelGroup(row.entry);
        if (role == TitleRole) return group.channel;
        if (role == DetailRole) {
            // Counted anew at each request: shows with 3 and 5 episodes give "2 shows • 8
            // episodes".
            qsizetype episodes = 0;
            for (const CatchupGroup &show : group.shows)
                episodes += show.episodes.size();
            return u"%1 shows • %2 episodes"_s.arg(group.shows.size()).arg(episodes);
        }
        return {};
    }
    case Kind::CatchupShowCard: {
        const CatchupGroup &show = _list->catchupChannelGroup(row.entry).shows.at(row.child);
        if (role == TitleRole) return show.title;
        if (role == SubtitleRole) return show.channel;
        if (role == LogoRole) return show.logo;
        if (role == DetailRole) return u"%1 Episodes"_s.arg(show.episodes.size());
        return {};
    }
    case Kind::CatchupEpisodeRow: {
        const CatchupEpisode &episode =
            _list->catchupChannelGroup(row.entry).shows.at(row.child).episodes.at(row.grandchild);
        if (role == TitleRole) return episode.label;
        if (role == BadgeRole) return PlaylistRows::catchupEpisodeBadge(episode);
        return {};
    }
    case Kind::SeasonCard: {
        const SeasonGroup &season = _list->seasonGroup(row.entry);
        if (role == TitleRole) return season.name;
        if (role == BadgeRole) return season.season;
        if (role == LogoRole) return season.logo;
        if (role == DetailRole) return u"%1 episodes"_s.arg(season.episodes.size());
        return {};
    }
    case Kind::EpisodeRow: {
        const VelmoPlaylistItem item = _list->seasonGroup(row.entry).episodes.at(row.child);
        // The name in the address is preferred; the playlist's own name is used when the address
        // yields none.
        if (role == TitleRole) return VelmoService::extractNameFromUrl(item.url()).value_or(item.name());
        if (role == BadgeRole) return PlaylistRows::episodeBadge(item);
        return fileDetail(item, role);
    }
    case Kind::ItemCard: {
        const VelmoPlaylistItem item = _list->item(row.entry);
        if (role == TitleRole) return item.name();
        if (role == LogoRole) return item.logo();
        if (role == VersionsTextRole) {
            // The duplicates are looked up when the view asks for this role, not when the rows are
            // built. A count of 0 or 1 gives an empty text.
            const qsizetype versions = _context.categorization->_getDuplicatesForItem(item).size();
            return versions > 1 ? u"%1 versions available"_s.arg(versions) : QString();
        }
        return fileDetail(item, role);
    }
    case Kind::ChannelRow:
    case Kind::GroupedChannelCard: {
        const VelmoPlaylistItem item = _list->item(row.entry);
        if (role == TitleRole) return PlaylistRows::displayedChannelName(item.name(), _selectedGroup);
        if (role == LogoRole) return item.logo();
        // The guide is searched by the item's own name, not the displayed one, because the map is
        // keyed by channel name. Without a guide the role falls through to the empty result below.
        if (role == SubtitleRole && _context.guide)
            return buildEpgSubtitle(item.name(), _context.categorization->guideChannelMap(), *_context.guide);
        if (role == BadgeRole && row.kind == Kind::GroupedChannelCard)
            return QString::number(_liveRows[size_t(row.entry)].memberIndexes.size());
        return {};
    }
    case Kind::SourceRow:
        // child counts from 0 and the labels from 1: the first source, child 0, reads "Source 1"
        // with badge "1".
        if (role == TitleRole) return u"Source %1"_s.arg(row.child + 1);
        if (role == BadgeRole) return QString::number(row.child + 1);
        return {};
    }
    return {};
}
