#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A folder of this fuzzing process for the store's files, in memory where the system has
// /dev/shm, removed when the process ends.
inline const QTemporaryDir &scratchFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/velmo-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/velmo-fuzz-XXXXXX"));
    return folder;
}
