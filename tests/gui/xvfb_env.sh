# Sourced by the window tests: starts a private Xvfb server (DISPLAY is
# exported) and stops it, and everything started with run_bg, on exit.
# Skips the test (exit 0) when Xvfb or xdotool is not installed.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb or xdotool not installed"
  exit 0
fi

KIROM_BG_PIDS=""
kirom_cleanup() {
  for p in $KIROM_BG_PIDS; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KIROM_WORK:-}" ] && rm -rf "$KIROM_WORK"
}
trap kirom_cleanup EXIT

# Runs a command in the background and remembers it for clean-up.
run_bg() {
  "$@" &
  KIROM_BG_PIDS="$KIROM_BG_PIDS $!"
}

display=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X${display}-lock" ]; do display=$(( display + 1 )); done
run_bg Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp
export DISPLAY=":$display"
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

KIROM_WORK=$(mktemp -d)

# Waits until a window with exactly this name exists; prints its id.
wait_for_window() {
  local name=$1 id=""
  for _ in $(seq 200); do
    id=$(xdotool search --name "^${name}\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until a file exists and is not empty.
wait_for_file() {
  for _ in $(seq 300); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
