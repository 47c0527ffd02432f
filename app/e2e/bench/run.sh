#!/usr/bin/env bash
# The page's timings on the real window, as `make bench` runs them: the
# bench journeys (bench/*.bench.mjs, which `make test` leaves out) through
# run.sh, then every figure they took beside its goal. A figure over its
# goal fails nothing; the run fails only when a journey cannot take its
# figures. The app gets the settings in VORREL_APP_ENV (NAME=value words) at
# every start; two runs with other settings into two folders compare side
# by side with `node app/e2e/bench/summary.mjs DIR_A DIR_B`.
set -uo pipefail
VORREL=${1:?usage: bench/run.sh <vorrel executable> <artefact dir> [bridge bench executable]}
ARTIFACTS=${2:?usage: bench/run.sh <vorrel executable> <artefact dir> [bridge bench executable]}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/bench-*.json
E2E_ONLY=${E2E_ONLY:-bench/*.bench.mjs} "$HERE/../run.sh" "$VORREL" "$ARTIFACTS" "${3:-}"
status=$?
node "$HERE/summary.mjs" "$ARTIFACTS"
exit $status
