#pragma once

#include "download_task.h"

#include <QList>

class PreferenceStore;

// The download queue between runs: one JSON object text per task under "velmo_download_queue", in
// queue order. A stored text this version cannot read is skipped when loading and kept, as it
// was, by every write. A failed write throws StoreError.
class DownloadQueueStore
{
public:
    explicit DownloadQueueStore(PreferenceStore &store);

    [[nodiscard]] QList<DownloadTask> load() const;
    void save(const QList<DownloadTask> &tasks);

private:
    PreferenceStore &_store;
};
