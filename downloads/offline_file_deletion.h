#pragma once

#include "offline_content_item.h"

#include <QList>
#include <QString>

// The file of an offline record that has just been removed, deleted only where that is safe: the
// record's path may have been written by anyone who could write the preference file, and other
// records may still point at the same file.
namespace OfflineFileDeletion {

// Deletes the file at `filePath` when it exists, lies inside `documentsDir` (both resolved to
// their real paths, symbolic links and ".." included) and no record of `remaining` names the same
// file. A file that cannot be deleted stays as it is.
void deleteIfUnheld(const QString &filePath, const QString &documentsDir, const QList<OfflineContentItem> &remaining);

} // namespace OfflineFileDeletion
