#pragma once

#include <QString>

namespace BenchPlaylists {

// Path of a generated playlist of `entries` entries: $VELMO_BENCH_M3U when set, otherwise a file in
// the temporary folder written once by bench/generators/gen_m3u.py.
QString playlistFile(int entries);

// Path of a generated XMLTV guide (gen_xmltv.py's defaults: 218 MB, 672,000 programmes in the
// week from 2026-12-15): $VELMO_BENCH_XMLTV when set, otherwise written once to the temporary folder.
QString guideFile();

} // namespace BenchPlaylists
