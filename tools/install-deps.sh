#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  libsqlite3-dev sqlite3 libbrotli-dev brotli openssl
  libwebkit2gtk-4.1-dev xvfb xauth webkit2gtk-driver
  xdotool poppler-utils locales
  at-spi2-core dbus python3-gi gir1.2-atspi-2.0
  # The Debian package and its checks: dpkg-shlibdeps, the validators of its
  # desktop entry and metainfo, the icons' packers, xprop.
  dpkg-dev desktop-file-utils appstream icnsutils imagemagick x11-utils
)

# The journeys run the app on German and French desktops too, and read its
# accessibility tree as a screen reader does (the AT-SPI packages above).
locales_wanted=(de_DE fr_FR)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$p")
done
# Node.js may come from another Debian-format source; only its commands matter.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi

# Another apt at work (the system's own updates, a second checkout's first
# build) holds its locks for a while, and apt-get update does not wait for
# them: wait here, ten minutes at most, rather than fail the build.
apt_when_free() {
  local out
  for ((i = 0; i < 120; i++)); do
    if out=$("$@" 2>&1); then
      [[ -z $out ]] || printf '%s\n' "$out"
      return 0
    fi
    grep -q 'Could not get lock' <<<"$out" || break
    sleep 5
  done
  printf '%s\n' "$out" >&2
  return 1
}

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt_when_free $sudo apt-get update -qq
  apt_when_free $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a names them de_DE.utf8; locale-gen builds what /etc/locale.gen lists.
missing_locales=()
for l in "${locales_wanted[@]}"; do
  locale -a 2>/dev/null | grep -qix "$l\.utf-\?8" || missing_locales+=("$l")
done
if ((${#missing_locales[@]})); then
  echo "generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    if grep -q "^# *$l\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      $sudo sed -i "s/^# *\($l\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$l\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$l.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
  done
  $sudo locale-gen >/dev/null
fi
