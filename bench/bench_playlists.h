#pragma once

#include <QString>

namespace BenchPlaylists {

// Path of a generated playlist of `entries` entries: $VELMO_BENCH_M3U when set, otherwise a file in
// the temporary folder written once by bench/generators/gen_m3u.py.
QString playlistFile(int entries);

} // namespace BenchPlaylists
