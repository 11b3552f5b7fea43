#pragma once

#include <QStringList>

namespace AnalyzeCommand {

// velmo-tool analyze TEXT: every title-analysis operation applied to TEXT, as one JSON object
// with the operations' names as keys in a fixed order; null where an operation gives nothing.
// Returns the process exit status.
int run(const QStringList &arguments);

} // namespace AnalyzeCommand
