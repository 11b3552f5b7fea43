#pragma once

#include <QStringList>

namespace DownloadCommand {

// velmo-tool download URL... [--dir DIR]: the download manager without the window. One JSON line
// per change of a task ({"id","status","progress","bytes"}), then the path of each finished file.
// Exit status 0 when every download completed, 1 otherwise, 2 on wrong arguments.
int run(const QStringList &arguments);

} // namespace DownloadCommand
