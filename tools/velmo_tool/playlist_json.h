#pragma once

#include "velmo_models.h"

#include <QByteArray>
#include <QList>

namespace PlaylistJson {

// Appends text as a JSON string literal (UTF-8 passes through; quotes, backslashes and control
// characters are escaped).
void appendString(QByteArray &out, QByteArrayView utf8);

// The items as one JSON array of {"name", "logo", "url", "index", "group"} objects in list order
// (group null when the entry has none), followed by a newline.
[[nodiscard]] QByteArray itemsArray(const VelmoPlaylist &items);

} // namespace PlaylistJson
