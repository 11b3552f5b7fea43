/*
 * Turns playlist entries into rows of finished strings for a QML list. showSources() and
 * showEpisodes() both build the complete list through rowsOf() and swap it in with a model reset,
 * so indexes taken earlier become invalid. data() only reads what was worked out then, and
 * entryAt() leads from a row back to its entry.
 */
#include "play_from_playlist_rows_model.h"

#include "play_from_playlist_matches.h"
#include "velmo_title_analysis.h"

using namespace Qt::StringLiterals;
using namespace PlayFromPlaylistMatches;

PlayFromPlaylistRowsModel::PlayFromPlaylistRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

template<typename MakeRow>
QList<PlayFromPlaylistRowsModel::Row> PlayFromPlaylistRowsModel::rowsOf(const QList<VelmoPlaylistItem> &entries,
                                                                        MakeRow makeRow)
{
    QList<Row> rows;
    rows.reserve(entries.size());
    for (const VelmoPlaylistItem &entry : entries) {
        const QString url = entry.url();
        const QString text = entryText(url);
        // makeRow leaves the entry and the quality empty; they are the same for both kinds of row
        // and are filled in here.
        Row row = makeRow(url, text);
        row.entry = entry;
        row.quality = VelmoService::detectQuality(text);
        rows.append(std::move(row));
    }
    return rows;
}

void PlayFromPlaylistRowsModel::showSources(const QList<VelmoPlaylistItem> &entries)
{
    replaceRows(rowsOf(entries, [](const QString &url, const QString &text) {
        // Values are matched to the members of Row by position: entry, quality, label, file size,
        // marker. Reordering the strings in Row would compile and show them under the wrong roles.
        return Row{{}, {}, shownName(url), VelmoService::extractFileSize(text).value_or(QString()), {}};
    }));
}

void PlayFromPlaylistRowsModel::showEpisodes(const QList<VelmoPlaylistItem> &entries)
{
    replaceRows(rowsOf(entries, [](const QString &url, const QString &text) {
        return Row{{}, {}, episodeLabel(url), {}, VelmoService::extractSeasonEpisode(text).value_or(u"E?"_s)};
    }));
}

void PlayFromPlaylistRowsModel::replaceRows(QList<Row> rows)
{
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

VelmoPlaylistItem PlayFromPlaylistRowsModel::entryAt(int row) const
{
    // A row out of range gives a default entry, which the caller has to test for with isNull().
    return row >= 0 && row < _rows.size() ? _rows.at(row).entry : VelmoPlaylistItem();
}

int PlayFromPlaylistRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant PlayFromPlaylistRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = _rows.at(index.row());
    switch (role) {
    case QualityRole:
        return row.quality;
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case FileSizeRole:
        return row.fileSize;
    case MarkerRole:
        return row.marker;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayFromPlaylistRowsModel::roleNames() const
{
    // These replace the default names, so a delegate sees only these four; Qt::DisplayRole still
    // works for callers that use the number.
    return {{QualityRole, "quality"}, {LabelRole, "label"}, {FileSizeRole, "fileSize"}, {MarkerRole, "marker"}};
}
