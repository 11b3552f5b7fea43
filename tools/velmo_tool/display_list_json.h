#pragma once

#include "playlist_categorization.h"

#include <QString>

namespace DisplayListJson {

// {"groups": [...], "selectedGroup": ..., "displayList": [...]} of the categorisation's current
// state; items are given by their index.
[[nodiscard]] QString categorization(const PlaylistCategorization &categorization, bool withGuideRows);

} // namespace DisplayListJson
