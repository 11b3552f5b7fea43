/*
 * Turns each new copy of the queue into the smallest set of model signals it can, so the view
 * keeps its place and redraws little. setTasks() converts the tasks to rows and compares ids with
 * the rows it has. If the surviving rows still lead the new list in the same order, it removes,
 * updates and appends; otherwise it resets the model. Removal has to come first, because the
 * update step matches rows by position.
 */
#include "download_queue_model.h"

#include "download_status_look.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QStringList idsOf(const auto &rows)
{
    QStringList ids;
    ids.reserve(rows.size());
    for (const auto &row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

DownloadQueueModel::DownloadQueueModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DownloadQueueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QHash<int, QByteArray> DownloadQueueModel::roleNames() const
{
    return {
        {IdRole, "taskId"},
        {NameRole, "name"},
        {StatusRole, "status"},
        {StatusLineRole, "statusLine"},
        {StatusIconRole, "statusIcon"},
        {StatusColorRole, "statusColor"},
        {ProgressRole, "progress"},
        {PercentTextRole, "percentText"},
        {TransferLineRole, "transferLine"},
        {ErrorTextRole, "errorText"},
        {CanCancelRole, "canCancel"},
        {CanRetryRole, "canRetry"},
    };
}

QVariant DownloadQueueModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = _rows.at(index.row());
    switch (role) {
    case IdRole: return row.id;
    case NameRole: return row.name;
    case StatusRole: return downloadStatusName(row.status);
    case StatusLineRole: return downloadStatusLook(row.status).line;
    case StatusIconRole: return downloadStatusLook(row.status).icon;
    case StatusColorRole: return downloadStatusLook(row.status).color;
    case ProgressRole: return row.progress;
    // Rounded to the nearest whole number, so 0.424 gives "42%" and 0.996 already gives "100%".
    case PercentTextRole: return u"%1%"_s.arg(qRound(row.progress * 100));
    case TransferLineRole: return row.transferLine;
    case ErrorTextRole: return row.error ? u"Error: "_s + *row.error : QString();
    case CanCancelRole: return row.status == DownloadStatus::queued || row.status == DownloadStatus::downloading;
    case CanRetryRole: return row.status == DownloadStatus::failed || row.status == DownloadStatus::cancelled;
    default: return {};
    }
}

// The speed and time texts are formatted here rather than in data(), so that comparing rows
// notices when they change.
DownloadQueueModel::Row DownloadQueueModel::rowOf(const DownloadTask &task)
{
    return {task.id, task.item.name, task.status, task.progress,
            task.formattedSpeed() + u" • "_s + task.estimatedTimeRemaining(), task.error};
}

void DownloadQueueModel::setTasks(const QList<DownloadTask> &tasks)
{
    QList<Row> rows;
    rows.reserve(tasks.size());
    for (const DownloadTask &task : tasks)
        rows.append(rowOf(task));
    const QStringList ids = idsOf(rows);

    // The manager only appends tasks and removes them (clearing); it never reorders them. Any
    // other change of the list is drawn anew.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QStringList kept = idsOf(_rows);
    kept.removeIf([&](const QString &id) { return !wanted.contains(id); });
    // With rows A, B, C and new ids B, C, D, the kept B, C lead the new list and the rows are
    // edited in place; new ids C, B cause a reset. The min() keeps first() in range when repeated
    // ids make the kept list longer than the new one.
    if (kept != ids.first(std::min(kept.size(), ids.size()))) {
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
        return;
    }
    // From here the remaining rows have the same ids, in the same order, as the start of the new
    // list.
    removeRowsMissingFrom(wanted);
    updateRows(rows);
}

void DownloadQueueModel::removeRowsMissingFrom(const QSet<QString> &ids)
{
    // From the end, one run of neighbouring rows at a time.
    for (qsizetype last = _rows.size() - 1; last >= 0; --last) {
        if (ids.contains(_rows.at(last).id))
            continue;
        // With A, B, C, D and only A and D wanted, the run found from C is 1 to 2 and goes in one
        // removal. Going from the end keeps the lower positions valid.
        qsizetype first = last;
        while (first > 0 && !ids.contains(_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        _rows.remove(first, last - first + 1);
        endRemoveRows();
        // The loop's own step then moves on to the row before the removed run.
        last = first;
    }
}

// Needs setTasks() to have removed the missing rows: `rows` must be at least as long as _rows,
// with the same task at each shared position.
void DownloadQueueModel::updateRows(const QList<Row> &rows)
{
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        if (_rows.at(i) == rows.at(i))
            continue;
        _rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    if (rows.size() > _rows.size()) {
        // Row numbers are inclusive and must be announced before the list grows: 3 rows becoming 5
        // inserts 3 to 4.
        beginInsertRows({}, int(_rows.size()), int(rows.size()) - 1);
        _rows.append(rows.sliced(_rows.size()));
        endInsertRows();
    }
}
