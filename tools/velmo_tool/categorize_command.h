#pragma once

#include <QStringList>

namespace CategorizeCommand {

// velmo-tool categorize INPUT [--group G | --no-group] [--search S] [--guide-map FILE]:
// the available groups, the selected group and the display list as one JSON object.
int run(const QStringList &arguments);

} // namespace CategorizeCommand
