#!/usr/bin/env bash
# Runs one test program in a desktop session of its own: a private home folder, a private D-Bus
# session bus, and an unlocked keyring on it (the credential store). Test programs running side
# by side never share a bus name (media controls, a stand-in screen saver) or a keyring.
set -euo pipefail
session_home=$(mktemp -d)
trap 'rm -rf "$session_home"' EXIT
export HOME=$session_home XDG_RUNTIME_DIR=$session_home/run XDG_DATA_HOME=$session_home/data
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# dbus-daemon complains about the process's file limit; harmless.
# The keyring daemon keeps none of the test's output streams: when a very short test ends before
# it has settled, it may outlive the session a moment, and must not hold ctest's pipe open.
exec dbus-run-session -- bash -c '
  printf %s velmo-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  exec "$@"' _ "$@" 2> >(grep --line-buffered -v "Failed to set fd limit" >&2)
