#!/usr/bin/env bash
# Starts the built program with a fresh per-user folder in an X server of its own
# (with_xvfb.sh) and saves a picture of the default pane layout for people to look at; then
# drags the Tekencanvas tab to the left edge (a picture while the edges show), closes the
# window and checks that the stored layout has the canvas along the left edge.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program
wait_title "Naamloos - Morvandel"

# A few frames after the title, so the tab bars have settled.
sleep 0.5
settled_screenshot "$shots/dock-standaard.png"

# The Tekencanvas tab sits at the top left of the canvas leaf, right of the left column, below
# the menu bar (19 high) and the notation bar (35 high). The pointer rests on it for a few
# frames before the press: ImGui gives a tab the press only when no other item was hovered in
# the frame before (the canvas lies under the starting pointer).
xdotool mousemove --window "$wid" 250 64
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" 150 300
sleep 0.2
xdotool mousemove --window "$wid" 10 300
sleep 0.5
"$probe" screenshot "$wid" "$shots/dock-slepen.png" >/dev/null || fail "no screenshot while dragging"
xdotool mouseup 1
sleep 0.5
"$probe" screenshot "$wid" "$shots/dock-links.png" >/dev/null || fail "no screenshot after the drag"

close_program
settings=$XDG_DATA_HOME/morvandel/instellingen-v2
grep -q '"surfaces":\[{"Split":{"direction":"Horizontal","fraction":0.7,"first":{"Leaf":{"tabs":\["Canvas"\]' "$settings" ||
  fail "the stored layout does not have the canvas along the left edge: $(cat "$settings")"
echo "dock layout pictures in $shots/dock-standaard.png, dock-slepen.png and dock-links.png"
