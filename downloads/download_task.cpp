/*
 * Formats a task's speed and remaining time for display, and converts the task to and from JSON
 * under the same keys. Speed and start time are not stored, so a restored task begins with their
 * defaults.
 */
#include "download_task.h"

#include "velmo_models.h"

#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

DownloadItem DownloadItem::fromPlaylistItem(const VelmoPlaylistItem &item)
{
    return {item.name(), item.logo(), item.url()};
}

QString DownloadTask::formattedSpeed() const
{
    if (speed <= 0)
        return u"0 B/s"_s;
    if (speed < 1024)
        return QString::number(speed, 'f', 0) + u" B/s"_s;
    if (speed >= 1048576)
        return QString::number(speed / 1048576, 'f', 2) + u" MB/s"_s;
    // 1536 bytes a second give "1.5 KB/s"; from 1048576 on, the branch above has already answered.
    return QString::number(speed / 1024, 'f', 1) + u" KB/s"_s;
}

QString DownloadTask::estimatedTimeRemaining() const
{
    if (speed <= 0 || totalBytes <= 0)
        return u"Calculating..."_s;
    const double seconds = double(totalBytes - downloadedBytes) / speed;
    // More bytes than announced make seconds negative, which shows as "0s". Fractions are cut off,
    // so 45.9 gives "45s".
    if (seconds < 60)
        return QString::number(qint64(std::trunc(std::max(0.0, seconds)))) + u's';
    const qint64 whole = qint64(seconds);
    // 3660 seconds: 3660 / 3600 is 1, and the remaining 60 / 60 is 1, so "1h 1m".
    if (seconds >= 3600)
        return u"%1h %2m"_s.arg(whole / 3600).arg(whole % 3600 / 60);
    return u"%1m"_s.arg(whole / 60);
}

QJsonObject DownloadTask::toJson() const
{
    QJsonObject object{
        {u"id"_s, id},
        {u"name"_s, item.name},
        {u"logo"_s, item.logo},
        {u"url"_s, item.url},
        {u"status"_s, downloadStatusName(status)},
        {u"progress"_s, progress},
        {u"finalPath"_s, finalPath},
        {u"downloadedBytes"_s, downloadedBytes},
        {u"totalBytes"_s, totalBytes},
        {u"retryCount"_s, retryCount},
    };
    // The key is left out without an error, so that fromJson can tell none from an empty one.
    if (error)
        object.insert(u"error"_s, *error);
    return object;
}

std::optional<DownloadTask> DownloadTask::fromJson(const QJsonObject &object)
{
    const auto status = downloadStatusFromName(object.value(u"status"_s).toString());
    DownloadTask task;
    task.id = object.value(u"id"_s).toString();
    task.item = {object.value(u"name"_s).toString(), object.value(u"logo"_s).toString(),
                 object.value(u"url"_s).toString()};
    if (!status || task.id.isEmpty() || task.item.url.isEmpty())
        return std::nullopt;
    task.status = *status;
    // Stored numbers are forced into their ranges: 1.7 becomes 1.0, and a missing value reads as
    // 0.
    task.progress = std::clamp(object.value(u"progress"_s).toDouble(), 0.0, 1.0);
    task.finalPath = object.value(u"finalPath"_s).toString();
    // The temporary path is not stored but derived again, so the suffix must stay the one used
    // when downloading.
    if (!task.finalPath.isEmpty())
        task.tempFilePath = task.finalPath + u".temp"_s;
    task.downloadedBytes = std::max<qint64>(0, object.value(u"downloadedBytes"_s).toInteger());
    task.totalBytes = std::max<qint64>(0, object.value(u"totalBytes"_s).toInteger());
    task.retryCount = std::max(0, object.value(u"retryCount"_s).toInt());
    if (object.contains(u"error"_s))
        task.error = object.value(u"error"_s).toString();
    return task;
}
