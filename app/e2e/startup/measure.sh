#!/usr/bin/env bash
# Start-up time of one or more builds of the application, measured from
# outside on a private X server: exec -> window mapped -> first painted
# frame -> first content -> chart -> ready screen, and the frames lighter
# than the page's background (see xwatch.c). Each build is started on two
# data directories: "empty", seeded by one start before the measured ones,
# and "truck", holding a vehicle with its four shocks, so that the first
# screen draws a chart. The builds and the two kinds take turns, run after
# run, so that the machine's load falls on each alike.
#
#   app/e2e/startup/measure.sh [-n RUNS] [-s SETTLE_MS] [-t] BINARY [BINARY...]
#
# The truck is stored with the vorrel-invoke beside the first BINARY (or
# $VORREL_INVOKE). -t also runs each build once more under trace_preload.c
# and prints its breakdown (GTK set-up, web process, page requests, script,
# first paint). Prints one JSON line per start, then per build and kind the
# median, minimum and maximum of each time and the load average seen during
# its runs.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
RUNS=15 SETTLE=3000 TRACE=0
while getopts n:s:t opt; do
  case $opt in
    n) RUNS=$OPTARG ;;
    s) SETTLE=$OPTARG ;;
    t) TRACE=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($#)) || { sed -n '2,18p' "$0"; exit 2; }
BINS=()
for b in "$@"; do BINS+=("$(cd "$(dirname "$b")" && pwd)/$(basename "$b")"); done
INVOKE=${VORREL_INVOKE:-$(dirname "${BINS[0]}")/vorrel-invoke}
[[ -x $INVOKE ]] || { echo "no vorrel-invoke at $INVOKE (set VORREL_INVOKE)" >&2; exit 2; }

source "$HERE/../xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME=$WORK/config GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb || exit 1
cc -O2 -o "$WORK/xwatch" "$HERE/xwatch.c" -lX11 -lXext || exit 1
if ((TRACE)); then
  cc -O2 -shared -fPIC -o "$WORK/trace.so" "$HERE/trace_preload.c" \
    $(pkg-config --cflags --libs webkit2gtk-4.1) -ldl || exit 1
fi

KINDS=(empty truck)
start() { # index of the build, kind of data, extra xwatch settle time
  local i=$1 kind=$2
  XDG_DATA_HOME=$WORK/$kind-$i XDG_CACHE_HOME=$WORK/cache-$i "$WORK/xwatch" "${3:-$SETTLE}" "${BINS[$i]}" 2>>"$WORK/stderr-$i"
}
load() { cut -d' ' -f1 /proc/loadavg; }

# The vehicle and shocks the session journeys tune, as command lines.
node --input-type=module -e '
  const { truck, coilover, CORNERS } = await import(process.argv[1]);
  const vehicle = truck("startup-truck", "Ford", "Bronco");
  const lines = [{ cmd: "save_vehicle", args: { vehicle } }];
  for (const corner of CORNERS) lines.push({ cmd: "save_shock", args: { vehicleId: vehicle.id, corner, shock: coilover(corner.startsWith("Front")) } });
  console.log(lines.map((l) => JSON.stringify(l)).join("\n"));' "$HERE/../garage.mjs" >"$WORK/truck.jsonl" || exit 1
for i in "${!BINS[@]}"; do
  mkdir -p "$WORK/truck-$i/com.vorrel.app"
  if grep -q '"err"' < <("$INVOKE" --db "$WORK/truck-$i/com.vorrel.app/vorrel.sqlite" <"$WORK/truck.jsonl"); then
    echo "storing the truck failed" >&2
    exit 1
  fi
  for kind in "${KINDS[@]}"; do start "$i" "$kind" 5000 >/dev/null; done # seeds the database, warms the shader cache
done
for ((r = 1; r <= RUNS; r++)); do
  for kind in "${KINDS[@]}"; do
    for i in "${!BINS[@]}"; do
      l=$(load)
      line=$(start "$i" "$kind")
      [[ $line == \{* ]] || { echo "build $i, $kind, run $r: no timing (xwatch: $(tail -n 1 "$WORK/stderr-$i"))" >&2; continue; }
      echo "{\"build\":$i,\"kind\":\"$kind\",\"run\":$r,\"load\":$l,${line#\{}" | tee -a "$WORK/runs.jsonl"
    done
  done
done

node - "$WORK/runs.jsonl" "${BINS[@]}" <<'EOF'
const [file, ...bins] = process.argv.slice(2);
const runs = require('fs').readFileSync(file, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const stat = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return `${s[Math.floor((s.length - 1) / 2)].toFixed(0)} (${s[0].toFixed(0)}-${s[s.length - 1].toFixed(0)})`;
};
for (const kind of ['empty', 'truck']) {
  bins.forEach((bin, i) => {
    const mine = runs.filter((r) => r.build === i && r.kind === kind);
    console.log(`\n${bin}, ${kind}: ${mine.length} starts, median (min-max) ms after exec; load ${stat(mine.map((r) => r.load * 100)).replace(/\d+/g, (d) => (d / 100).toFixed(2))}`);
    for (const k of ['map_ms', 'first_paint_ms', 'content_ms', 'chart_ms', 'ready_ms']) console.log(`  ${k.padEnd(16)} ${stat(mine.map((r) => r[k]))}`);
    if (kind === 'truck') console.log(`  chart - content  ${stat(mine.map((r) => r.chart_ms - r.content_ms))}`);
    console.log(`  loading frames   ${mine.map((r) => r.loading_frames).join(' ')}`);
    console.log(`  light frames     ${mine.map((r) => r.light_frames).join(' ')}`);
  });
}
EOF

if ((TRACE)); then
  for i in "${!BINS[@]}"; do
    echo -e "\n${BINS[$i]}: one start traced"
    VORREL_TRACE_OUT=$WORK/trace-$i LD_PRELOAD=$WORK/trace.so start "$i" truck >/dev/null
    cat "$WORK/trace-$i"
  done
fi
