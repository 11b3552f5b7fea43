#pragma once

#include "velmo_models.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of the play-from-playlist sheet: the sources of one title, or the episodes of the
// season shown. Each row is one playlist entry and what the sheet shows of it.
class PlayFromPlaylistRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the play-from-playlist sheet")

public:
    enum Role {
        QualityRole = Qt::UserRole + 1, // detectQuality of the entry's text
        LabelRole,                      // the shown name of a source, the label of an episode
        FileSizeRole,                   // a source's size ("2.1GB"), or empty
        MarkerRole,                     // an episode's season-and-episode marker, "E?" without one
    };

    explicit PlayFromPlaylistRowsModel(QObject *parent = nullptr);

    // The entries as sources of one title, or as episodes.
    void showSources(const QList<VelmoPlaylistItem> &entries);
    void showEpisodes(const QList<VelmoPlaylistItem> &entries);
    [[nodiscard]] VelmoPlaylistItem entryAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        VelmoPlaylistItem entry;
        QString quality;
        QString label;
        QString fileSize;
        QString marker;
    };
    // A row per entry: `makeRow(url, text)` gives what differs between the two kinds of row.
    template<typename MakeRow>
    static QList<Row> rowsOf(const QList<VelmoPlaylistItem> &entries, MakeRow makeRow);
    void replaceRows(QList<Row> rows);

    QList<Row> _rows;
};
