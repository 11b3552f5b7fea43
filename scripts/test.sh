#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, AddressSanitizer and UBSan,
# and runs every test there, then fuzzes every fuzz target for a minute. Each test program runs in
# a session of its own (private home, D-Bus session bus and unlocked keyring: see
# tests/support/in_session.sh); the ones that draw video run under their own Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

scripts/build.sh build-test -DVELMO_WERROR=ON -DVELMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Allocations of the libraries we use (D-Bus, GLib, fonts) that live for the whole process are not
# leaks of ours.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir build-test --output-on-failure --timeout 300 -j2 -LE display
# The tests that draw video load the GL driver, whose own allocations (made by a library it loads
# and unloads again) cannot be told from ours: they run without the leak check, every other check
# on.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir build-test --output-on-failure --timeout 300 -j2 -L display

# Every fuzz target for a minute (see README: Reliability).
scripts/fuzz.sh all 60
