#pragma once

#include "download_task.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The download queue as the queue screen lists it: one row per task, in queue order. Each
// notification of the manager hands it the whole queue again; rows whose task is still there are
// updated in place, and only the rows that differ are redrawn, so progress reports ten times a
// second cost the view one card each.
class DownloadQueueModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        StatusRole,       // the status's name, e.g. "downloading"
        StatusLineRole,   // "Waiting in queue...", "Downloading...", ...
        StatusIconRole,   // a Material icon name
        StatusColorRole,
        ProgressRole,     // 0..1
        PercentTextRole,  // "42%"
        TransferLineRole, // "{speed} • {time left}"
        ErrorTextRole,    // "Error: {error}", or empty
        CanCancelRole,    // queued or downloading
        CanRetryRole,     // failed or cancelled
    };

    explicit DownloadQueueModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The manager's queue as it is now.
    void setTasks(const QList<DownloadTask> &tasks);

private:
    // What a card shows of a task: two rows that compare equal draw the same.
    struct Row
    {
        QString id;
        QString name;
        DownloadStatus status = DownloadStatus::queued;
        double progress = 0;
        QString transferLine;
        std::optional<QString> error;

        bool operator==(const Row &) const = default;
    };

    [[nodiscard]] static Row rowOf(const DownloadTask &task);
    void removeRowsMissingFrom(const QSet<QString> &ids);
    void updateRows(const QList<Row> &rows);

    QList<Row> _rows;
};
