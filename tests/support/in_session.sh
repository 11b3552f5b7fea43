#!/usr/bin/env bash
# Runs one test program in a desktop session of its own: a private home folder, a private D-Bus
# session bus, and an unlocked keyring on it (the credential store). Test programs running side
# by side never share a bus name (media controls, a stand-in screen saver) or a keyring.
set -euo pipefail
session_home=$(mktemp -d)
mkdir -m 700 "$session_home/run"

# Whatever the session started that outlives it (a keyring daemon the bus started for a very short
# test) ends with it: it would hold the test's output open and keep ctest waiting. The session's
# processes are the ones with its private runtime folder; this script and its filter are not.
end_session() {
  for environ in /proc/[0-9]*/environ; do
    if grep -qszFx "XDG_RUNTIME_DIR=$session_home/run" "$environ"; then
      pid=${environ#/proc/}
      kill "${pid%/environ}" 2>/dev/null || true
    fi
  done
  rm -rf "$session_home"
}
trap end_session EXIT

# dbus-daemon complains about the process's file limit; harmless.
status=0
env HOME="$session_home" XDG_RUNTIME_DIR="$session_home/run" XDG_DATA_HOME="$session_home/data" \
  dbus-run-session -- bash -c '
  printf %s velmo-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  exec "$@"' _ "$@" 2> >(grep --line-buffered -v "Failed to set fd limit" >&2) || status=$?
exit "$status"
