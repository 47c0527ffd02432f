#!/usr/bin/env bash
# Runs the end-to-end tests against the real executable: a private X server,
# temporary XDG homes, WebKitWebDriver on a free port, then node's test runner.
set -uo pipefail
VORREL=${1:?usage: run.sh <vorrel executable> [artefact dir] [bridge bench executable]}
HERE=$(cd "$(dirname "$0")" && pwd)
ARTIFACTS=${2:-$PWD/e2e-artifacts}
BENCH=${3:-}
# The tests run from their own folder: relative paths must not follow them there.
[[ $VORREL == /* ]] || VORREL=$PWD/$VORREL
[[ -z $BENCH || $BENCH == /* ]] || BENCH=$PWD/$BENCH
source "$HERE/xvfb.sh"

WORK=$(mktemp -d)
DRIVER_PID=
cleanup() {
  [[ -n "$DRIVER_PID" ]] && kill "$DRIVER_PID" 2>/dev/null && wait "$DRIVER_PID" 2>/dev/null
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -p "$ARTIFACTS"
ARTIFACTS=$(cd "$ARTIFACTS" && pwd)
export XDG_CACHE_HOME=$WORK/cache XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb || exit 1

PORT=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();})')
WebKitWebDriver --port="$PORT" >"$ARTIFACTS/webdriver.log" 2>&1 &
DRIVER_PID=$!
node -e '
  const url = process.argv[1], end = Date.now() + 60000;
  (async () => {
    for (;;) {
      try { if ((await fetch(url)).ok) return; } catch {}
      if (Date.now() > end) { console.error("WebKitWebDriver did not start"); process.exit(1); }
      await new Promise((r) => setTimeout(r, 100));
    }
  })();' "http://127.0.0.1:$PORT/status" || exit 1

export VORREL_BIN=$VORREL VORREL_BENCH_BIN=$BENCH VORREL_DRIVER_URL=http://127.0.0.1:$PORT VORREL_ARTIFACTS=$ARTIFACTS VORREL_WORK=$WORK
cd "$HERE" && timeout 2400 node --test --test-concurrency=1 --test-reporter=spec ./${E2E_ONLY:-*.test.mjs}
