/*
 * Deletes a removed record's file after three checks: it exists, it lies inside the documents
 * folder and no remaining record names it. Paths are compared in canonical form, so different
 * spellings of one file count as the same.
 */
#include "offline_file_deletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isInside(const QString &canonicalFile, const QString &folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return false;
    // QDir compares as the file system does (without case on Windows).
    const QString relative = QDir(canonicalFolder).relativeFilePath(canonicalFile);
    // For folder /docs, the file /docs-old/a gives "../docs-old/a" and is refused, where a plain
    // prefix test would accept it. Between Windows drives the path stays absolute.
    return QDir::isRelativePath(relative) && relative != u"." && relative != u".."
        && !relative.startsWith(QLatin1String("../"));
}

} // namespace

void OfflineFileDeletion::deleteIfUnheld(const QString &filePath, const QString &documentsDir,
                                         const QList<OfflineContentItem> &remaining)
{
    const QFileInfo file(filePath);
    if (filePath.isEmpty() || !file.isFile())
        return;
    const QString canonicalFile = file.canonicalFilePath();
    if (!isInside(canonicalFile, documentsDir))
        return;
    const bool held = std::any_of(remaining.cbegin(), remaining.cend(), [&](const OfflineContentItem &item) {
        return !item.filePath.isEmpty() && QFileInfo(item.filePath).canonicalFilePath() == canonicalFile;
    });
    if (!held)
        QFile::remove(canonicalFile);
}
