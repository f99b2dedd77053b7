#!/usr/bin/env bash
# The real program opens a model file with one node, the pointer drags the node on the canvas
# and Ctrl+S saves the file in place: the node line holds the moved corner, snapped to the grid.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

view=a0000000-0000-4000-8000-000000000001
element=e0000000-0000-4000-8000-000000000001
cat >"$work/model.pelladoc" <<MODEL
{"format":"pellatorn-designer","version":2}
{"type":"model","name":"Slepen"}
{"type":"view","id":"$view","name":"Standaardview","notation":"ArchiMate"}
{"type":"element","id":"$element","kind":"BusinessActor","name":"Klant","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"node","view":"$view","element":"$element","x":100,"y":100,"width":140,"height":60}
MODEL

start_program "$work/model.pelladoc"

wait_title "model.pelladoc - Morvandel"
focus_window

# In the default layout at 1200x800 the drawing area of the canvas starts at (227,102) and
# shows the model point (0,0) at (40,40) from there: the node (100,100)-(240,160) covers
# (367,242)-(507,302) in the window. Its middle is dragged by (+103,+57) in small steps.
xdotool mousemove --window "$wid" 437 272
sleep 0.3
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$wid" $((437 + step * 103 / 10)) $((272 + step * 57 / 10))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
wait_title "model.pelladoc (gewijzigd) - Morvandel"
"$probe" screenshot "$wid" "$shots/canvas-gesleept.png" >/dev/null || true

xdotool key --window "$wid" ctrl+s
wait_title "model.pelladoc - Morvandel"
# (203,157) snaps to the grid of 20 at (200,160); the size stays.
grep -qxF "{\"type\":\"node\",\"view\":\"$view\",\"element\":\"$element\",\"x\":200,\"y\":160,\"width\":140,\"height\":60}" \
  "$work/model.pelladoc" || fail "the saved node did not move to (200,160): $(grep '"node"' "$work/model.pelladoc")"

quit_program
echo "canvas drag test passed"
