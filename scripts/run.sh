#!/usr/bin/env bash
# Installs what is missing, builds if needed and starts the player. When no portal is configured
# (VELMO_PORTAL_HOST or VELMO_PORTAL_HTTP_BASE/VELMO_PORTAL_HTTPS_BASE), the local demo portal is
# started first and stopped when the player exits.
set -euo pipefail
# A playlist file given by a relative path is found from where the command was typed.
started_in=$PWD
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what runs here: the player and the demo portal (the tests and benchmarks are built by
# scripts/test.sh and scripts/build.sh).
VELMO_BUILD_TARGETS="VelmoPlayer velmo-demo-portal" scripts/build.sh build

portal_pid=
cleanup() { [ -n "$portal_pid" ] && kill "$portal_pid" 2>/dev/null && wait "$portal_pid" 2>/dev/null; true; }
trap cleanup EXIT INT TERM

if [ -z "${VELMO_PORTAL_HOST:-}${VELMO_PORTAL_HTTP_BASE:-}${VELMO_PORTAL_HTTPS_BASE:-}" ]; then
  env_file=$(mktemp -u "${TMPDIR:-/tmp}/velmo-demo-portal-env.XXXXXX")
  build/tools/demo_portal/velmo-demo-portal --env-file "$env_file" &
  portal_pid=$!
  echo "Starting the demo portal (no portal configured)…"
  for _ in $(seq 1 1200); do
    [ -f "$env_file" ] && break
    kill -0 "$portal_pid" 2>/dev/null || { echo "The demo portal did not start" >&2; exit 1; }
    sleep 0.1
  done
  [ -f "$env_file" ] || { echo "The demo portal did not start in time" >&2; exit 1; }
  set -a
  # shellcheck disable=SC1090
  . "$env_file"
  set +a
  rm -f "$env_file"
fi

status=0
player=$PWD/build/host/VelmoPlayer
(cd "$started_in" && exec "$player" "$@") || status=$?
exit "$status"
