#pragma once

#include <QStringList>

namespace ParseCommand {

// velmo-tool parse INPUT [--count]: the playlist as a JSON array, or with --count its size.
// Returns the process exit status.
int run(const QStringList &arguments);

} // namespace ParseCommand
