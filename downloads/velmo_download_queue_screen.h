#pragma once

#include "download_queue_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DownloadServices;

// The download queue page: the manager's tasks with their live progress, the counts of the
// summary band, and cancelling, retrying and clearing tasks. Follows the manager's notifications
// for as long as it exists.
class VelmoDownloadQueueScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(DownloadQueueModel *tasks READ tasks CONSTANT FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY countsChanged FINAL)
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int activeDownloads READ activeDownloads NOTIFY countsChanged FINAL)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY countsChanged FINAL)
    // The four columns of the summary band: label, count, icon and color of each.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY countsChanged FINAL)

public:
    explicit VelmoDownloadQueueScreen(QObject *parent = nullptr);

    [[nodiscard]] DownloadServices *services() const { return _services; }
    // Set once.
    void setServices(DownloadServices *services);

    [[nodiscard]] DownloadQueueModel *tasks() { return &_tasks; }
    [[nodiscard]] bool isEmpty() const { return _counts.empty; }
    [[nodiscard]] int queuedCount() const { return _counts.queued; }
    [[nodiscard]] int activeDownloads() const { return _counts.active; }
    [[nodiscard]] int completedCount() const { return _counts.completed; }
    [[nodiscard]] int failedCount() const { return _counts.failed; }
    [[nodiscard]] QVariantList summary() const;

    // By the task's id, as the cards pass it.
    Q_INVOKABLE void cancel(const QString &id);
    Q_INVOKABLE void retry(const QString &id);
    // Removes the completed, failed and cancelled tasks.
    Q_INVOKABLE void clearCompleted();

Q_SIGNALS:
    void servicesChanged();
    void countsChanged();

private:
    struct Counts
    {
        int queued = 0;
        int active = 0;
        int completed = 0;
        int failed = 0;
        bool empty = true;

        bool operator==(const Counts &) const = default;
    };

    void _onDownloadUpdate();

    DownloadServices *_services = nullptr;
    DownloadQueueModel _tasks;
    Counts _counts;
};
