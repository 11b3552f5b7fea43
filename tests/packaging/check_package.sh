#!/usr/bin/env bash
# Makes the .deb of the build folder $1, checks what a user's system would get from it (the menu
# entry and the software-centre entry pass their validators, every dependency can be installed,
# each file is in its place), then starts the program from the unpacked package, not from the
# build folder, and waits for its first frame. $2 is the folder of the layer libraries inside the
# package.
set -euo pipefail
build=$(realpath "$1")
private_libdir=$2
app_id=app.velmo.Player

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    # The program's end ends xvfb-run, which takes its X server down with it.
    if [ -s "$work/player.pid" ]; then kill "$(cat "$work/player.pid")" 2>/dev/null || true; fi
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, as scripts/package.sh makes it.
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/cpack/velmo-player_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no velmo-player_*.deb"
deb=${debs[0]}

# Each kind of dependency is there: one that dpkg-shlibdeps finds (QtKeychain, linked), the ones
# only known at run time (libmpv, loaded when playing starts; the QML modules); none of the
# package's own layers is asked of another package.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6keychain1 libmpv2 qml6-module-qtquick-controls; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
! grep -q 'velmo' <<<"$depends" || fail "Depends names the package's own libraries: $depends"
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log" >&2; fail "the package's dependencies cannot be installed"; }

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/VelmoPlayer "$private_libdir/libapp.so" "$private_libdir/libvelmo_platform.so" \
  "usr/share/applications/$app_id.desktop" "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "usr/share/metainfo/$app_id.metainfo.xml"; do
  [ -s "$root/$file" ] || fail "$file is not in the package"
done
[ -x "$root/usr/bin/VelmoPlayer" ] || fail "usr/bin/VelmoPlayer is not executable"
# The tools and tests stay out: the program is the only command, layer libraries the only libraries.
programs=$(ls "$root/usr/bin")
[ "$programs" = VelmoPlayer ] || fail "usr/bin holds more than the program: $programs"
others=$(find "$root/$private_libdir" -type f ! -name 'lib*.so')
[ -z "$others" ] || fail "the libraries' folder holds other files: $others"

# Both validators print nothing for a clean file; desktop-file-validate exits 0 on warnings.
report=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) \
  && [ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$app_id.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The installed files must not look into the build folder: every run path is relative to the file.
while IFS= read -r elf; do
  runpath=$(readelf -d "$elf" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [[ -z "$runpath" || "$runpath" == '$ORIGIN'* ]] && [[ "$runpath" != *:* ]] \
    || fail "${elf#"$root"/} looks for libraries in $runpath"
done < <(find "$root/usr" -type f \( -name VelmoPlayer -o -name '*.so' \))

# The program from the unpacked package, on a display of its own, with nothing of this user's.
log=$work/player.log
mkdir -p "$work/data" "$work/home"
env -u LD_LIBRARY_PATH -u VELMO_PORTAL_HOST -u VELMO_PORTAL_HTTP_BASE -u VELMO_PORTAL_HTTPS_BASE \
  HOME="$work/home" VELMO_DATA_DIR="$work/data" QT_QPA_PLATFORM=xcb \
  QT_LOGGING_RULES="velmo.startup.info=true" \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  sh -c 'echo $$ >"$0"; exec "$1"' "$work/player.pid" "$root/usr/bin/VelmoPlayer" >"$log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 600); do
  grep -q 'first frame' "$log" && break
  kill -0 "$xvfb_pid" 2>/dev/null \
    || { cat "$log" >&2; fail "the program ended before its first frame"; }
  sleep 0.1
done
grep -q 'first frame' "$log" || { cat "$log" >&2; fail "no first frame within 60 s"; }

# What the running process loaded is the package's, not the build folder's.
player_pid=$(cat "$work/player.pid")
layers=$(grep -oE '/[^ ]*/lib(app|velmo_[a-z_]+)\.so$' "/proc/$player_pid/maps" | sort -u)
grep -qx "$root/$private_libdir/libapp.so" <<<"$layers" \
  || fail "libapp.so is not the package's: $layers"
outside=$(grep -v "^$root/" <<<"$layers" || true)
[ -z "$outside" ] || fail "layer libraries loaded from outside the package: $outside"
echo "$(basename "$deb") installs, validates and starts" \
  "with its $(grep -c . <<<"$layers") layer libraries loaded from the package"
