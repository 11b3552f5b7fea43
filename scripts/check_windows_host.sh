#!/usr/bin/env bash
# Compiles the Windows host's files that use no Qt (host/windows/*.cpp) for Windows with the
# mingw-w64 cross compiler, warnings as errors: the Windows build is not run here, but these
# files are checked on every change. $1: the compiler (default x86_64-w64-mingw32-g++).
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=${1:-x86_64-w64-mingw32-g++}
if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "$compiler not found: scripts/setup.sh installs it (g++-mingw-w64-x86-64)" >&2
  exit 1
fi
shopt -s nullglob
sources=(host/windows/*.cpp)
if ((${#sources[@]} == 0)); then
  echo "no sources in host/windows" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for source in "${sources[@]}"; do
  # UNICODE as Qt's build defines it for every Windows target.
  if ! "$compiler" -std=c++20 -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE -Ihost/windows \
      -c "$source" -o "$out/$(basename "$source").o"; then
    echo "FAILED: $source" >&2
    failed=1
  fi
done
# The resources (the program's icon) with the cross resource compiler beside the compiler.
windres=${compiler%g++}windres
if ! "$windres" -i host/windows/velmo_player.rc -o "$out/velmo_player.res.o" --include-dir host/windows; then
  echo "FAILED: host/windows/velmo_player.rc" >&2
  failed=1
fi
if ((failed == 0)); then
  echo "compiled for Windows: ${sources[*]} host/windows/velmo_player.rc"
fi
exit "$failed"
