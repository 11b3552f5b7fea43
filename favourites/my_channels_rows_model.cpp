/*
 * Flattens sections and favourites into one list of rows for a view and reports each new list as a
 * change of a single block. show() builds all the rows afresh, replaceRows() compares them with
 * those in _rows and signals the part that differs, and data() reads _rows by role. Rows keep
 * positions in the lists given to show(), so a caller must look them up in those same lists, not
 * in later ones.
 */
#include "my_channels_rows_model.h"

using namespace Qt::StringLiterals;

MyChannelsRowsModel::MyChannelsRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void MyChannelsRowsModel::show(const QList<FavoriteChannel> &favorites, const QList<MyChannelsSection> &sections,
                               const QSet<QString> &expanded)
{
    QList<Row> rows;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const MyChannelsSection &section = sections.at(s);
        const bool open = expanded.contains(section.key);
        // The count covers all members, also when the section is closed and their rows are left
        // out.
        rows.append({true, s, -1, section.title, countedNoun(section.members.size(), u"channel"_s), section.ungrouped,
                     open, {}});
        if (!open)
            continue;
        for (const qsizetype member : section.members) {
            const FavoriteChannel &favorite = favorites.at(member);
            const qsizetype versions = favorite.variants.size();
            rows.append({false, s, member, favorite.name, versions > 1 ? u"%1 versions"_s.arg(versions) : QString(),
                         section.ungrouped, false, favorite.logoUrl});
        }
    }
    replaceRows(std::move(rows));
}

namespace {

// What the view shows of a row; its positions in the stored lists are not shown.
bool looksAlike(const MyChannelsRowsModel::Row &a, const MyChannelsRowsModel::Row &b)
{
    return a.isHeader == b.isHeader && a.title == b.title && a.detail == b.detail && a.ungrouped == b.ungrouped
        && a.expanded == b.expanded && a.logoUrl == b.logoUrl;
}

} // namespace

void MyChannelsRowsModel::replaceRows(QList<Row> rows)
{
    // The rows both lists start and end with stay; only the middle is replaced.
    qsizetype prefix = 0;
    while (prefix < _rows.size() && prefix < rows.size() && looksAlike(_rows.at(prefix), rows.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    // Leaving the prefix out of both bounds keeps a row from being counted twice. Going from two
    // rows alike to three gives prefix 2 and suffix 0, so one row is inserted at 2.
    while (suffix < _rows.size() - prefix && suffix < rows.size() - prefix
           && looksAlike(_rows.at(_rows.size() - 1 - suffix), rows.at(rows.size() - 1 - suffix)))
        ++suffix;
    const qsizetype oldMiddle = _rows.size() - prefix - suffix;
    const qsizetype newMiddle = rows.size() - prefix - suffix;
    // With equal counts no row comes or goes. The new list is stored before the signal, as a view
    // may read data() during it; a middle of 0 rows sends none, yet the positions are still
    // renewed.
    if (oldMiddle == newMiddle) {
        _rows = std::move(rows);
        if (oldMiddle > 0)
            Q_EMIT dataChanged(index(int(prefix)), index(int(prefix + oldMiddle - 1)));
        return;
    }
    if (oldMiddle > 0) {
        // Closing a section of 3 members changes its header too, so 4 rows are removed here and 1
        // is inserted below.
        beginRemoveRows({}, int(prefix), int(prefix + oldMiddle - 1));
        _rows.remove(prefix, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, int(prefix), int(prefix + newMiddle - 1));
        _rows.insert(prefix, newMiddle, Row{});
        // Filled before endInsertRows(), when views may read the new rows.
        std::copy(rows.cbegin() + prefix, rows.cbegin() + prefix + newMiddle, _rows.begin() + prefix);
        endInsertRows();
    }
    // The rows around the middle look as before, but a removal or insertion before them shifts
    // their positions in the stored list: take the new ones whole.
    _rows = std::move(rows);
}

const MyChannelsRowsModel::Row *MyChannelsRowsModel::rowAt(int row) const
{
    // The pointer leads into _rows and must not be kept across the next show().
    return row >= 0 && row < _rows.size() ? &_rows.at(row) : nullptr;
}

int MyChannelsRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant MyChannelsRowsModel::data(const QModelIndex &index, int role) const
{
    const Row *row = rowAt(index.row());
    if (!row || index.parent().isValid())
        return {};
    switch (role) {
    case IsHeaderRole: return row->isHeader;
    case TitleRole: return row->title;
    case DetailRole: return row->detail;
    case UngroupedRole: return row->ungrouped;
    case ExpandedRole: return row->expanded;
    case LogoUrlRole: return row->logoUrl;
    default: return {};
    }
}

QHash<int, QByteArray> MyChannelsRowsModel::roleNames() const
{
    return {{IsHeaderRole, "isHeader"}, {TitleRole, "title"}, {DetailRole, "detail"},
            {UngroupedRole, "ungrouped"}, {ExpandedRole, "expanded"}, {LogoUrlRole, "logoUrl"}};
}
