#!/usr/bin/env bash
# Makes the player's Debian package from a Release build in the folder $1 (default: build-release)
# and prints the package's path. Only the program is built: tests, benchmarks and tools are not
# part of the package. Everything else it prints goes to stderr, so `deb=$(scripts/package.sh)`
# works.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
scripts/setup.sh >&2
VELMO_BUILD_TARGETS=VelmoPlayer scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCHMARKS=OFF >&2
report=$(cpack --config "$build/CPackConfig.cmake" -B "$build")
echo "$report" >&2
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$report"
