#pragma once

#include <QString>

class PlaybackEngine;

namespace PlayerProgress {

// Records where `engine` is in `url` in the watch history, when its duration is known and longer
// than 10 s (streams without a length never enter the history). An empty logo is stored as none.
void save(const PlaybackEngine &engine, const QString &title, const QString &url, const QString &logoUrl);

} // namespace PlayerProgress
