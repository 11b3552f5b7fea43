#pragma once

#include "playlist_rows.h"

#include <QAbstractListModel>

class EpgCacheService;
#include <QSet>

#include <memory>
#include <optional>

// The playlist screen's list: one row per card or content row (PlaylistRows), its texts formed
// when the view asks for them, so only the rows on screen ever cost anything. Opening or closing a
// card inserts or removes just its content rows, so the list keeps its place.
class PlaylistRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // the row kind's name, e.g. "seasonCard"
        TitleRole,
        SubtitleRole,
        LogoRole,
        BadgeRole,
        DetailRole,       // the count line of a card
        ExpandedRole,
        QualityRole,
        FileSizeRole,
        VersionsTextRole, // "{n} versions available" when there are several
        WarningRole,      // the upper-cased extension of a file that may not play well
        FavoriteRole,
        DepthRole,        // 0 for cards, 1 and 2 for the rows inside open cards
    };

    // What the rows read from the screen besides the display list.
    struct Context
    {
        const PlaylistCategorization *categorization = nullptr;
        const ExpandedCards *expanded = nullptr;
        const QSet<QString> *favoriteNames = nullptr;
        const EpgCacheService *guide = nullptr; // none: no guide lines
    };

    explicit PlaylistRowsModel(Context context, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Ahead of a new display list: the rows and the list they read are given back at once, so the
    // old list and the new one are never held side by side (tens of megabytes at a million
    // entries). Until replace() the model reads as before but has no texts; the caller forms the
    // new list and calls replace() without returning to the event loop.
    void releaseRows();
    // A new display list (after a load, a group change or a keystroke): the rows both lists have
    // change in place and the others are removed or inserted at the end, so the view keeps its
    // cards and fills them anew (a reset made each of them again); then replaced().
    void replace(std::shared_ptr<const DisplayList> list, std::vector<PlaylistCategorization::LiveRow> liveRows,
               QString selectedGroup);
    // The open cards changed: the rows in between are inserted or removed.
    void expansionChanged();
    // The favourite names changed: the hearts are redrawn.
    void favoritesChanged();
    // The guide (or the hour) changed: the guide lines are formed anew.
    void guideChanged();
    void setGuide(const EpgCacheService *guide) { _context.guide = guide; }

    [[nodiscard]] PlaylistRows::Kind kindAt(int row) const { return _rows[size_t(row)].kind; }
    // The playlist entry a row plays, downloads or marks as favourite; null for rows that have none.
    [[nodiscard]] VelmoPlaylistItem itemAt(int row) const;
    // The season of a season card's row; nothing for other rows.
    [[nodiscard]] std::optional<SeasonGroup> seasonAt(int row) const;
    // The key that opens or closes the card of a row; empty for rows that are not cards.
    [[nodiscard]] QString cardKey(int row) const;

Q_SIGNALS:
    // The rows now show a new display list (not an opened or closed card): views go back to its top.
    void replaced();

private:
    [[nodiscard]] QVariant textOf(const PlaylistRows::Row &row, int role) const;
    [[nodiscard]] QString groupedChannelId(const PlaylistRows::Row &row) const;

    Context _context;
    std::shared_ptr<const DisplayList> _list = std::make_shared<DisplayList>();
    std::vector<PlaylistCategorization::LiveRow> _liveRows;
    QString _selectedGroup;
    PlaylistRows::RowTable _rows; // reads *_list
    bool _released = false; // between releaseRows() and replace()
    int _shownCount = 0;    // the rows the view knows of, while released
};
