/*
 * Downloads the URLs from the command line and reports on stdout as it goes. run parses the
 * arguments, builds the manager and registers its listener before it queues anything, so that
 * early changes are reported too. The event loop then does the work, and the listener ends it once
 * no task is queued or downloading. Only after that does run print the final paths and choose the
 * exit status.
 */
#include "download_command.h"

#include "download_transfers.h"
#include "network_access.h"
#include "preference_store.h"
#include "settings.h"
#include "velmo_download_manager.h"
#include "velmo_offline_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Arguments
{
    QStringList urls;
    QString dir = QDir::currentPath();
};

// Gives nullopt for a --dir without a value, an unknown option starting with two dashes, or no URL
// at all. A repeated --dir replaces the earlier one.
std::optional<Arguments> parse(QStringList arguments)
{
    Arguments parsed;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--dir"_s) {
            if (arguments.isEmpty())
                return std::nullopt;
            parsed.dir = arguments.takeFirst();
        } else if (argument.startsWith(u"--"_s)) {
            return std::nullopt;
        } else {
            parsed.urls.append(argument);
        }
    }
    if (parsed.urls.isEmpty())
        return std::nullopt;
    return parsed;
}

void printLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray stateLine(const DownloadTask &task)
{
    const QJsonObject state{{u"id"_s, task.id},
                            {u"status"_s, downloadStatusName(task.status)},
                            {u"progress"_s, task.progress},
                            {u"bytes"_s, task.downloadedBytes}};
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

// Defined by exclusion: every status other than queued and downloading counts as settled, so a new
// status for unfinished work must be added here or run could stop too early.
bool isSettled(const DownloadTask &task)
{
    return task.status != DownloadStatus::queued && task.status != DownloadStatus::downloading;
}

} // namespace

int DownloadCommand::run(const QStringList &arguments)
{
    const std::optional<Arguments> parsed = parse(arguments);
    if (!parsed) {
        std::fputs("usage: velmo-tool download URL... [--dir DIR]\n", stderr);
        return 2;
    }
    if (!QDir().mkpath(parsed->dir)) {
        std::fprintf(stderr, "velmo-tool: cannot create %s\n", qPrintable(parsed->dir));
        return 1;
    }
    NetworkAccess::trustCertificates(Settings::fromEnvironment().extraCaCertificates);

    // The offline records of a run without the window go nowhere.
    QTemporaryDir scratch;
    // scratch is declared before the stores and the manager, so its directory is removed only
    // after they are destroyed.
    PreferenceStore preferences(scratch.filePath(u"preferences.json"_s));
    VelmoOfflineStore offline(preferences);
    DownloadTransfers transfers;
    VelmoDownloadManager::Options options;
    options.documentsDir = parsed->dir;
    VelmoDownloadManager manager(options, transfers, offline, nullptr, nullptr, nullptr);

    QHash<QString, QByteArray> lastLines;
    manager.addListener([&] {
        for (const DownloadTask &task : manager.queue()) {
            const QByteArray line = stateLine(task);
            // An id not seen before yields an empty array, which never equals a state line, so the
            // first state of a task is printed.
            if (lastLines.value(task.id) != line) {
                lastLines.insert(task.id, line);
                printLine(line);
            }
        }
        if (std::all_of(manager.queue().cbegin(), manager.queue().cend(), isSettled) && manager.activeDownloads() == 0)
            QCoreApplication::exit(0);
    });
    for (const QString &url : parsed->urls) {
        // A path of /a/b.mkv gives the name b.mkv; one that ends in a slash has no file name, so
        // the whole URL serves instead.
        const QString name = QUrl(url).fileName();
        manager.addToQueue({name.isEmpty() ? url : name, {}, url});
    }
    QCoreApplication::exec();

    bool allCompleted = true;
    for (const DownloadTask &task : manager.queue()) {
        if (task.status == DownloadStatus::completed)
            printLine(QDir::toNativeSeparators(task.finalPath).toUtf8());
        else
            allCompleted = false;
    }
    return allCompleted ? 0 : 1;
}
