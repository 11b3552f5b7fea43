/*
 * Keeps the download tasks as a list of compact JSON texts in the preferences. Loading decodes
 * them one by one, and saving writes the whole list again.
 */
#include "download_queue_store.h"

#include "preference_store.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

const QString queueKey = u"velmo_download_queue"_s;

// Empty for text that is not JSON, for JSON that is not an object, and for an object
// DownloadTask::fromJson() turns down.
std::optional<DownloadTask> decoded(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? DownloadTask::fromJson(document.object()) : std::nullopt;
}

} // namespace

DownloadQueueStore::DownloadQueueStore(PreferenceStore &store)
    : _store(store)
{
}

QList<DownloadTask> DownloadQueueStore::load() const
{
    QList<DownloadTask> tasks;
    for (const QString &text : _store.getStringList(queueKey).value_or(QStringList()))
        if (auto task = decoded(text))
            tasks.append(std::move(*task));
    return tasks;
}

void DownloadQueueStore::save(const QList<DownloadTask> &tasks)
{
    // Stored texts that do not decode go first, ahead of the tasks; those that do decode are
    // dropped, since `tasks` replaces them.
    QStringList texts;
    for (const QString &text : _store.getStringList(queueKey).value_or(QStringList()))
        if (!decoded(text))
            texts.append(text);
    for (const DownloadTask &task : tasks)
        texts.append(QString::fromUtf8(QJsonDocument(task.toJson()).toJson(QJsonDocument::Compact)));
    _store.setStringList(queueKey, texts);
}
