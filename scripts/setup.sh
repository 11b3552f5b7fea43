#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the player needs, and the
# Work Sans font files. Idempotent: when everything is already there it prints nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build pkg-config g++ git
  g++-mingw-w64-x86-64
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools libqt6opengl6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qtquick-dialogs
  qml6-module-qt-labs-folderlistmodel
  libmpv-dev zlib1g-dev qtkeychain-qt6-dev qcoro-qt6-dev libbenchmark-dev libgtest-dev
  ffmpeg openssl xvfb xauth libgl1-mesa-dri libegl-mesa0 imagemagick
  gnome-keyring dbus dbus-user-session libsecret-tools
  fonts-material-design-icons-iconfont fonts-noto-color-emoji hyperfine time curl ccache clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done
# Node.js (with npm) may come from elsewhere than Debian; only ask Debian for it when absent.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Work Sans ships as TTF files in its npm package; the build embeds the weights we use.
fonts=third_party/fonts
weights=(WorkSans_400Regular WorkSans_500Medium WorkSans_600SemiBold WorkSans_700Bold)
need_fonts=0
for w in "${weights[@]}"; do [ -f "$fonts/$w.ttf" ] || need_fonts=1; done
if ((need_fonts)); then
  echo "Fetching the Work Sans font package"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent @expo-google-fonts/work-sans >/dev/null && tar xzf ./*.tgz)
  mkdir -p "$fonts"
  for w in "${weights[@]}"; do
    found=$(find "$tmp/package" -name "$w.ttf" | head -n 1)
    [ -n "$found" ] && cp "$found" "$fonts/"
  done
  rm -rf "$tmp"
fi
