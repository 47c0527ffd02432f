#!/usr/bin/env bash
# Runs a command against a private X server, with temporary XDG homes.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xvfb.sh"
WORK=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
export XDG_CACHE_HOME=$WORK/cache XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
start_xvfb || exit 1
"$@"
