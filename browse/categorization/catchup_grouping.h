#pragma once

#include "playlist_index.h"
#include "velmo_catchup_models.h"

#include <vector>

namespace CatchupGrouping {

// Places every given item (catch-up recording or not) under its channel (the name before the
// first " - ") and show (extractCatchupTitle, else the whole name): episodes newest first, a
// channel's shows and the channels by their latest episode date, undated ones last.
[[nodiscard]] std::vector<CatchupChannelGroup> group(const PlaylistIndex &index, const std::vector<qint32> &items);

} // namespace CatchupGrouping
