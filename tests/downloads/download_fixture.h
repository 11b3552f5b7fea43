#pragma once

// A download manager over a temporary data folder, as the application makes it, and the files it
// downloads from the demo portal in the test's own process.

#include "downloads/download_queue_store.h"
#include "downloads/download_transfers.h"
#include "downloads/velmo_background_service.h"
#include "downloads/velmo_download_manager.h"
#include "downloads/velmo_offline_store.h"
#include "platform/preference_store.h"
#include "platform/wake_lock.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace DownloadFixture {

// Bytes that tell every position apart, so that a part joined at the wrong place shows.
inline QByteArray pattern(qint64 size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2166136261u + quint32(seed);
    for (qint64 i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Downloads
{
    Downloads(const QString &dataDir, VelmoDownloadManager::Options options, FileTransfer::Timeouts timeouts = {},
              VelmoBackgroundService *background = nullptr)
        : documentsDir(QDir(dataDir).filePath(QStringLiteral("Documents")))
        , preferences(QDir(dataDir).filePath(QStringLiteral("preferences.json")))
        , transfers(timeouts)
        , offline(preferences)
        , queueStore(preferences)
        , manager(withDocuments(std::move(options)), transfers, offline, &queueStore, background, &wakeLock)
    {
    }

    VelmoDownloadManager::Options withDocuments(VelmoDownloadManager::Options options) const
    {
        options.documentsDir = documentsDir;
        QDir().mkpath(documentsDir);
        return options;
    }

    // The names of the files in the documents folder, sorted.
    [[nodiscard]] QStringList documents() const { return QDir(documentsDir).entryList(QDir::Files, QDir::Name); }

    const QString documentsDir;
    PreferenceStore preferences;
    DownloadTransfers transfers;
    VelmoOfflineStore offline;
    DownloadQueueStore queueStore;
    WakeLock wakeLock;
    VelmoDownloadManager manager;
};

} // namespace DownloadFixture
