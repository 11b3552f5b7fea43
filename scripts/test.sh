#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test. Everything is built
# with AddressSanitizer and UBSan, and every test runs there but the ones that draw video, which
# run on a normal build of just themselves (the GL driver's own allocations cannot be told from
# ours). Each test program runs in a session of its own (private home, D-Bus session bus and
# unlocked keyring: see tests/support/in_session.sh); the ones that draw video run under their
# own Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/build.sh build-asan -DVELMO_WERROR=ON -DVELMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
VELMO_BUILD_TARGETS=velmo_display_tests scripts/build.sh build-test -DVELMO_WERROR=ON

(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Allocations of the libraries we use (D-Bus, GLib, fonts) that live for the whole process are
  # not leaks of ours.
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j2 -LE display
)
ctest --test-dir build-test --output-on-failure --timeout 300 -j2 -L display

# Every fuzz target for a minute (see README: Reliability).
scripts/fuzz.sh all 60
