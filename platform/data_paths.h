#pragma once

#include <QString>

// Where the player keeps its state. VELMO_DATA_DIR relocates all of it (tests use a temporary
// folder); otherwise the platform's application-data and documents folders are used.
namespace DataPaths {

// Folder of the preference store and the guide cache; created on demand.
QString dataDir();
// Folder of caches that can be made again (pictures loaded by the interface); created on demand.
QString cacheDir();
// The application documents folder (downloads, offline files); created on demand.
QString documentsDir();

} // namespace DataPaths
