#pragma once

#include "velmo_models.h"

#include <QString>

namespace PlaylistInput {

// A path to an existing file is read from disk; anything else is what a user would paste (a URL
// or a code, with the settings applied) and is downloaded. Throws PlaylistError.
[[nodiscard]] VelmoPlaylist load(const QString &input);

} // namespace PlaylistInput
