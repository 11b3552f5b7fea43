#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test: all of them on a
# normal build, then the unit tests again on an AddressSanitizer/UBSan build. The tests that use
# the credential store run in a private D-Bus session with a throwaway, unlocked keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/build.sh build-test -DVELMO_WERROR=ON
VELMO_BUILD_TARGET=velmo_unit_tests scripts/build.sh build-asan -DVELMO_WERROR=ON -DVELMO_SANITIZE=ON -DVELMO_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug

test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
export HOME=$test_home XDG_RUNTIME_DIR=$test_home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt's own start-up allocations that live for the whole process are not leaks of ours.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

dbus-run-session -- bash -c '
  set -euo pipefail
  printf %s velmo-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --test-dir build-test --output-on-failure --timeout 300 -j2
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j2 -L unit
' 2> >(grep -v "Failed to set fd limit" >&2)
