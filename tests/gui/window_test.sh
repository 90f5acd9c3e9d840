#!/usr/bin/env bash
# The window program opens a window titled after the parameter file, sized to
# the geometry, runs the pipeline in its first redraw and keeps running.
# Usage: window_test.sh KIROM_BINARY EXAMPLES_DIR
set -u
kirom=$1
examples=$2
source "$(dirname "$0")/xvfb_env.sh"

cp "$examples"/plate.par "$examples"/plate.dat "$KIROM_WORK"/
cd "$KIROM_WORK"
run_bg "$kirom" plate.par
pid=${KIROM_BG_PIDS##* }

fail() { echo "FAIL: $*"; exit 1; }

id=$(wait_for_window "K I R O M - plate.par") || fail "no window titled 'K I R O M - plate.par'"
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
wait_for_file plate.msh || fail "the pipeline wrote no mesh file"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after the pipeline"
grep -q "0 quad" plate.msh || fail "the mesh file holds no element"
# The window is 720 pixels wide (the plate is wider than high) and as high as
# the bounding box of the boundary nodes asks for.
expected=$(awk 'NR > 2 && $2 != "0" { if (n++ == 0) { x0 = x1 = $2; y0 = y1 = $3 }
                 if ($2 < x0) x0 = $2; if ($2 > x1) x1 = $2; if ($3 < y0) y0 = $3; if ($3 > y1) y1 = $3 }
                 END { printf "%d", 720 * (y1 - y0) / (x1 - x0) }' plate.msh)
width=${geometry%x*}
height=${geometry#*x}
[ "$width" = 720 ] || fail "window width $width, expected 720"
[ $(( height - expected )) -ge -1 ] && [ $(( height - expected )) -le 1 ] ||
  fail "window height $height, expected about $expected"
echo "PASS"
