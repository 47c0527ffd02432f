#!/usr/bin/env bash
# The Debian package as a user gets it: built as `make package` builds it;
# its fields and files; its desktop entry and metainfo validated; its icons
# decoded and compared with the drawing; the install rules of `make install`
# with another prefix and DESTDIR; and the unpacked program started from the
# PATH in a folder of no meaning to it, to its first screen, its window
# naming its desktop entry.
set -uo pipefail
BUILD=${1:?usage: package_test.sh <build dir> <application id> <vorrel-icon-check>}
APP_ID=${2:?} CHECK=${3:?}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../e2e/xvfb.sh"

WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL $1" >&2
  failures=$((failures + 1))
}
ok() { echo "ok   $1"; }
# waits <seconds> <command...>: polls until the command succeeds; the bound
# only guards against a hang.
waits() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# --- The package -----------------------------------------------------------
arch=$(dpkg --print-architecture)
if ! cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log" >&2
  fail "cpack"
  exit 1
fi
deb=$WORK/out/vorrel_0.1.1_$arch.deb
if [[ ! -f $deb ]]; then
  fail "package: no $(basename "$deb"); made: $(ls "$WORK/out")"
  exit 1
fi
ok "package: $(basename "$deb")"

expect_field() {
  local got
  got=$(dpkg-deb -f "$deb" "$1")
  if [[ $got == "$2" ]]; then ok "field $1: $got"; else fail "field $1: \"$got\", expected \"$2\""; fi
}
expect_field Package vorrel
expect_field Version 0.1.1
expect_field Architecture "$arch"
expect_field Description "Vorrel — off-road shock valving system (Fox/King)"
# Found by dpkg-shlibdeps from the program's libraries, with their versions.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libsqlite3-0; do
  grep -Eq "(^|, )$lib \(>= [^)]+\)" <<<"$depends" || fail "Depends has no versioned $lib: $depends"
done
ok "Depends: $depends"

# Every file it installs, and nothing else.
expected_files() { # <prefix>
  printf '%s\n' "$1/bin/vorrel" "$1/share/applications/$APP_ID.desktop" \
    "$1/share/icons/hicolor/128x128/apps/$APP_ID.png" "$1/share/icons/hicolor/256x256/apps/$APP_ID.png" \
    "$1/share/icons/hicolor/32x32/apps/$APP_ID.png" "$1/share/metainfo/$APP_ID.metainfo.xml"
}
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
want=$(expected_files ./usr | sed 's|^|root/root |' | sort -k2)
if [[ $(cut -d' ' -f2,3 <<<"$files") != "$want" ]]; then
  fail "file list:"$'\n'"$files"$'\n'"expected:"$'\n'"$want"
elif ! grep -q '^-rwxr-xr-x root/root ./usr/bin/vorrel$' <<<"$files"; then
  fail "the program is not executable by all: $(grep bin/vorrel <<<"$files")"
else
  ok "files: $(wc -l <<<"$files") files, the program executable"
fi

# --- What the desktop reads ------------------------------------------------
root=$WORK/root
dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/$APP_ID.desktop
metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
if out=$(desktop-file-validate "$entry" 2>&1) && [[ -z $out ]]; then ok "desktop-file-validate"
else fail "desktop-file-validate: $out"; fi
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then ok "appstreamcli validate"
else fail "appstreamcli validate: $out"; fi
key() { sed -n "s/^$1=//p" "$entry"; }
before=$failures
for kv in "Type=Application" "Name=Vorrel" "Exec=vorrel" "Icon=$APP_ID" "Terminal=false" "StartupWMClass=$APP_ID"; do
  [[ $(key "${kv%%=*}") == "${kv#*=}" ]] || fail "desktop entry: ${kv%%=*}=$(key "${kv%%=*}"), expected ${kv#*=}"
done
[[ -n $(key Comment) && -n $(key Categories) ]] || fail "desktop entry: no Comment or Categories"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
  fail "metainfo: not launched by $APP_ID.desktop"
((failures > before)) || ok "desktop entry and metainfo name $APP_ID"

# --- The icons: each the drawing at its size -------------------------------
# check_icons <name> <file>...: every file the drawing, at 32, 128 and 256 px.
check_icons() {
  local name=$1 out sizes
  shift
  if ! out=$("$CHECK" "$@"); then
    fail "$name icons:"$'\n'"$out"
    return
  fi
  sizes=$(sed -n 's/.* at \([0-9]*\) px$/\1/p' <<<"$out" | sort -n | tr '\n' ' ')
  if [[ $sizes == "32 128 256 " ]]; then ok "$name icons: the drawing at $sizes"
  else fail "$name icons: sizes $sizes"; fi
}
before=$failures
for size in 32 128 256; do
  out=$("$CHECK" "$root/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png") && [[ $out == *" at $size px" ]] ||
    fail "hicolor ${size}x$size: $out"
done
((failures > before)) || ok "hicolor icons: the drawing at the size of each folder"
icons=$BUILD/icons
check_icons "build's" "$icons/32x32.png" "$icons/128x128.png" "$icons/128x128@2x.png"
mkdir -p "$WORK/icns" "$WORK/ico"
icns2png -x -o "$WORK/icns" "$icons/icon.icns" >/dev/null
check_icons icon.icns "$WORK"/icns/*.png
convert "$icons/icon.ico" "$WORK/ico/icon-%d.png"
check_icons icon.ico "$WORK"/ico/*.png

# --- make install's rules, with another prefix and DESTDIR -----------------
if DESTDIR=$WORK/destdir cmake --install "$BUILD" --prefix /opt/vorrel >"$WORK/install.log" 2>&1; then
  got=$(cd "$WORK/destdir" && find . -type f | sort)
  if [[ $got == "$(expected_files ./opt/vorrel | sort)" ]]; then ok "install: the same files under DESTDIR/opt/vorrel"
  else fail "install under DESTDIR/opt/vorrel:"$'\n'"$got"; fi
else
  fail "install: $(cat "$WORK/install.log")"
fi

# --- The unpacked program, started as the menu starts it -------------------
export XDG_CACHE_HOME=$WORK/cache XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
start_xvfb || exit 1
elsewhere=$WORK/elsewhere
mkdir -p "$elsewhere"
(cd "$elsewhere" && PATH=$root/usr/bin:$PATH exec vorrel) >"$WORK/app.out" 2>"$WORK/app.err" &
pid=$!
db=$XDG_DATA_HOME/$APP_ID/vorrel.sqlite
window() { xdotool search --onlyvisible --pid "$pid" --name '^Vorrel$' 2>/dev/null | head -n1; }
has_window() { [[ -n $(window) ]]; }
seeded() { [[ $(sqlite3 -readonly "$db" 'SELECT (SELECT count(*) FROM pistons) || "/" || (SELECT count(*) FROM shim_inventory)' 2>/dev/null) == 6/30 ]]; }
# The page's text colour right of the sidebar: a screen's content, not the
# blank window or "Loading core…".
shows_content() {
  import -window "$1" png:- 2>/dev/null | convert png:- -crop +200+0 +repage -format %c histogram:info:- |
    grep -q '#E6E8EB'
}
if ! waits 60 has_window; then
  fail "start: no window titled Vorrel; stderr: $(cat "$WORK/app.err")"
else
  win=$(window)
  exe=$(readlink "/proc/$pid/exe") cwd=$(readlink "/proc/$pid/cwd")
  if [[ $exe == "$root/usr/bin/vorrel" && $cwd == "$elsewhere" ]]; then ok "start: the unpacked program, in $cwd"
  else fail "start: $exe runs in $cwd"; fi
  # WM_CLASS(STRING) = "instance", "class"
  class=$(xprop -id "$win" WM_CLASS)
  if [[ $class == "WM_CLASS(STRING) = \"$APP_ID\", \"$(key StartupWMClass)\"" ]]; then ok "window: $class"
  else fail "window: $class, the entry is $APP_ID.desktop"; fi
  # The page's first calls seed the database in the data directory of today.
  if waits 60 seeded; then ok "start: the page seeded $db"
  else fail "start: no seeded database at $db; stderr: $(cat "$WORK/app.err")"; fi
  if waits 60 shows_content "$win"; then ok "start: the first screen shows"
  else
    import -window "$win" "$BUILD/package-first-screen.png" 2>/dev/null
    fail "start: the window shows no content (see $BUILD/package-first-screen.png)"
  fi
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
left=$(ls -A "$elsewhere")
[[ -z $left ]] || fail "start: wrote into the folder it was started from: $left"

exit $((failures > 0))
