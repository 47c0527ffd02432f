#!/usr/bin/env bash
# Start-up failures of the real executable: each ends the process with
# status 101 and the step's text on standard error. Then a second start on a
# data directory in use, which ends with status 1 and shows no window.
set -uo pipefail
VORREL=${1:?usage: startup_failures.sh <vorrel executable>}
# One case starts it from another folder: a relative path must not follow it there.
[[ $VORREL == /* ]] || VORREL=$PWD/$VORREL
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
  env "$@" XDG_DATA_HOME="$data" timeout 60 "$VORREL" 2>"$err" >/dev/null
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

# Relative to the folder it is started from.
pushd "$WORK" >/dev/null
expect_fatal relative_data_home "resolve app data dir" "relative/share"
popd >/dev/null

# A first start creates the missing parents and the database in them.
fresh=$WORK/fresh/a/b
XDG_DATA_HOME=$fresh timeout 120 "$VORREL" >/dev/null 2>"$WORK/fresh.err" &
pid=$!
for _ in $(seq 600); do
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

fail() {
  echo "FAIL $1" >&2
  failures=$((failures + 1))
}
# Visible windows of the application (of one process, given its id).
windows() {
  if [[ $# -gt 0 ]]; then xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
  else xdotool search --onlyvisible --name '^Vorrel$' 2>/dev/null | wc -l; fi
}
# What a second start must leave alone: the rows, and the files' sizes and times.
db_state() {
  sqlite3 -readonly "$1" .dump | sha256sum
  stat -c '%n %s %Y' "$1" "$1-wal" 2>/dev/null
}
# waits <seconds> <command...>: polls until the command succeeds.
waits() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
seeded() { [[ $(sqlite3 -readonly "$1" 'SELECT (SELECT count(*) FROM pistons) || "/" || (SELECT count(*) FROM shim_inventory)' 2>/dev/null) == 6/30 ]]; }
has_window() { [[ $(windows "$1") -ge 1 ]]; }

# One running application per data directory.
single=$WORK/single
db=$single/$IDENT/vorrel.sqlite
# Started directly, not under timeout: the ids are the applications' own.
XDG_DATA_HOME=$single "$VORREL" >/dev/null 2>"$WORK/first.err" &
first=$!
if waits 60 has_window "$first" && waits 60 seeded "$db"; then
  before=$(db_state "$db")
  XDG_DATA_HOME=$single "$VORREL" >/dev/null 2>"$WORK/second.err" &
  second=$!
  most=0
  end=$((SECONDS + 60))
  while kill -0 "$second" 2>/dev/null && ((SECONDS < end)); do
    n=$(windows "$second")
    ((n > most)) && most=$n
    sleep 0.02
  done
  kill "$second" 2>/dev/null
  wait "$second"
  status=$?
  text=$(cat "$WORK/second.err")
  if [[ $status -ne 1 || $text != "Vorrel is already running with this data directory" ]]; then
    fail "second_start: status $status, stderr: $text"
  elif ((most > 0)) || [[ $(windows) -ne 1 ]]; then
    fail "second_start: $most window(s) of its own, $(windows) in all"
  elif ! kill -0 "$first" 2>/dev/null; then
    fail "second_start: the first application ended"
  elif [[ $(db_state "$db") != "$before" ]]; then
    fail "second_start: the database changed"
  else
    echo "ok   second_start: $text (status $status), one window, database untouched"
  fi
  # Settled before the shell starts: without a display it ends the same way.
  XDG_DATA_HOME=$single DISPLAY= timeout 60 "$VORREL" >/dev/null 2>"$WORK/second_nodisplay.err"
  status=$?
  if [[ $status -ne 1 ]] || ! grep -qx "Vorrel is already running with this data directory" "$WORK/second_nodisplay.err"; then
    fail "second_start_before_the_shell: status $status, stderr: $(cat "$WORK/second_nodisplay.err")"
  else
    echo "ok   second_start_before_the_shell: status 1 without a display"
  fi
  # A killed application leaves no lock behind.
  kill -KILL "$first"
  wait "$first" 2>/dev/null
  XDG_DATA_HOME=$single "$VORREL" >/dev/null 2>"$WORK/third.err" &
  third=$!
  if waits 60 has_window "$third"; then
    echo "ok   start_after_a_kill: the data directory is free again"
  else
    fail "start_after_a_kill: no window; stderr: $(cat "$WORK/third.err")"
  fi
  kill "$third" 2>/dev/null
  wait "$third" 2>/dev/null
else
  fail "second_start: the first start showed no window or did not seed; stderr: $(cat "$WORK/first.err")"
  kill "$first" 2>/dev/null
  wait "$first" 2>/dev/null
fi

exit $((failures > 0))
