#pragma once

#include "download_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class VelmoPlaylistItem;

// What a download is of: the entry's name, logo and stream URL. Kept as plain text so that a queue
// restored after a restart (or given on the command line) needs no loaded playlist.
struct DownloadItem
{
    QString name;
    QString logo; // empty: none
    QString url;

    [[nodiscard]] static DownloadItem fromPlaylistItem(const VelmoPlaylistItem &item);
};

// One queued download, as the queue screen shows it. Changed only by the download manager.
struct DownloadTask
{
    QString id;
    DownloadItem item;
    DownloadStatus status = DownloadStatus::queued;
    double progress = 0;          // 0..1
    std::optional<QString> error; // the last error, or the retry notice
    QString finalPath;            // chosen when the task first starts; empty before
    QString tempFilePath;         // "{final path}.temp"
    qint64 downloadedBytes = 0;
    qint64 totalBytes = 0; // 0: unknown
    int retryCount = 0;
    double speed = 0; // bytes a second, averaged since the attempt started
    std::optional<QDateTime> startTime;

    // "0 B/s", "500 B/s", "1.5 KB/s", "3.00 MB/s".
    [[nodiscard]] QString formattedSpeed() const;
    // "Calculating..." while speed or size are unknown, else "45s", "12m" or "1h 1m".
    [[nodiscard]] QString estimatedTimeRemaining() const;

    // The stored form of a task: what a restart needs to go on with it.
    [[nodiscard]] QJsonObject toJson() const;
    // Nothing when the object is not a task (no id or URL, an unknown status).
    [[nodiscard]] static std::optional<DownloadTask> fromJson(const QJsonObject &object);
};
