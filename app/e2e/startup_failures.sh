#!/usr/bin/env bash
# Start-up failures of the real executable: each ends the process with
# status 101 and the step's text on standard error.
set -uo pipefail
VORREL=${1:?usage: startup_failures.sh <vorrel executable>}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xvfb.sh"

WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
export XDG_CACHE_HOME=$WORK/cache
IDENT=com.vorrel.app
failures=0

# expect <name> <expected stderr prefix> <XDG_DATA_HOME> [env...]
expect_fatal() {
  local name=$1 text=$2 data=$3
  shift 3
  local err=$WORK/$name.err status
  env "$@" XDG_DATA_HOME="$data" timeout 30 "$VORREL" 2>"$err" >/dev/null
  status=$?
  if [[ $status -ne 101 ]] || ! grep -q "^$text: ." "$err"; then
    echo "FAIL $name: status $status, stderr:" >&2
    cat "$err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name: $(head -n1 "$err")"
  fi
}

# No display at all: the shell cannot be built.
expect_fatal no_display "error while running Vorrel" "$WORK/none" -u DISPLAY -u WAYLAND_DISPLAY

start_xvfb || exit 1

mkdir -p "$WORK/file"
echo "not a directory" >"$WORK/file/$IDENT"
expect_fatal data_dir_is_a_file "create app data dir" "$WORK/file"

mkdir -p "$WORK/baddb/$IDENT"
head -c 4096 /dev/urandom >"$WORK/baddb/$IDENT/vorrel.sqlite"
expect_fatal database_is_garbage "open database" "$WORK/baddb"

(cd "$WORK" && expect_fatal relative_data_home "resolve app data dir" "relative/share")

# A first start creates the missing parents and the database in them.
fresh=$WORK/fresh/a/b
XDG_DATA_HOME=$fresh timeout 30 "$VORREL" >/dev/null 2>"$WORK/fresh.err" &
pid=$!
for _ in $(seq 100); do
  [[ -s "$fresh/$IDENT/vorrel.sqlite" ]] && break
  sleep 0.1
done
if [[ -s "$fresh/$IDENT/vorrel.sqlite" ]] && kill -0 "$pid" 2>/dev/null; then
  echo "ok   first_start: database created in new directories"
else
  echo "FAIL first_start: no database under $fresh" >&2
  cat "$WORK/fresh.err" >&2
  failures=$((failures + 1))
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

exit $((failures > 0))
