# Sourced by the test scripts: a private X server on a free display, and
# temporary XDG homes so nothing of the user's is read or written. Mesa
# writes its shader cache under the passwd home unless XDG_CACHE_HOME is set.
# -noreset: when its last client leaves, the server would reset and drop a
# client that connected meanwhile (the next start of the app, at once after
# a window closed), which then "cannot open display".
start_xvfb() {
  local fifo
  XVFB_DIR=$(mktemp -d)
  fifo=$XVFB_DIR/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" >"$XVFB_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local num
  if ! read -r -t 60 num <"$fifo"; then
    echo "Xvfb did not start" >&2
    cat "$XVFB_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$num"
  unset WAYLAND_DISPLAY
}

stop_xvfb() {
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n "${XVFB_DIR:-}" ]] && rm -rf "$XVFB_DIR"
  return 0
}
