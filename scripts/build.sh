#!/usr/bin/env bash
# Configures (once) and builds the project into the folder given as $1 (default: build), with any
# further CMake options after it (used when the folder is configured the first time).
# $VELMO_BUILD_TARGETS, when set, builds those targets only (separated by spaces).
# Compilations go through ccache when it is installed: its cache outlives the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the build folder in the cache's keys, and the folder's own path left out of
  # them: another clone, anywhere, finds what this one compiled.
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
fi
read -r -a targets <<<"${VELMO_BUILD_TARGETS:-}"
cmake --build "$build" ${targets[@]+--target "${targets[@]}"}
