#!/usr/bin/env bash
# Configures (once) and builds the project into the folder given as $1 (default: build), with any
# further CMake options after it (used when the folder is configured the first time).
# $VELMO_BUILD_TARGET, when set, builds that target only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build" ${VELMO_BUILD_TARGET:+--target "$VELMO_BUILD_TARGET"}
