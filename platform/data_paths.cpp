/*
 * Picks the data, cache and documents folders and creates each when asked: VELMO_DATA_DIR, when
 * set, holds all three, otherwise Qt's standard locations apply.
 */
#include "data_paths.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace {

QString ensured(const QString &path)
{
    // Missing parents are made too, and an existing folder is no error, so each call can repeat
    // this.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString DataPaths::dataDir()
{
    if (qEnvironmentVariableIsSet("VELMO_DATA_DIR"))
        return ensured(qEnvironmentVariable("VELMO_DATA_DIR"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString DataPaths::cacheDir()
{
    // With VELMO_DATA_DIR=/tmp/demo this gives /tmp/demo/cache, inside the data folder itself.
    if (qEnvironmentVariableIsSet("VELMO_DATA_DIR"))
        return ensured(qEnvironmentVariable("VELMO_DATA_DIR") + u"/cache"_s);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString DataPaths::documentsDir()
{
    if (qEnvironmentVariableIsSet("VELMO_DATA_DIR"))
        return ensured(qEnvironmentVariable("VELMO_DATA_DIR") + u"/Documents"_s);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}
