#!/usr/bin/env bash
# The real window: a pool placed near the canvas's top-left corner reaches past the canvas, yet
# its name field opens inside the canvas pane, takes the typed name and Enter; then the window
# "RACI-matrix" over more roles than its first size shows is made larger by its corner and
# scrolled to its last column. Screenshots of each step are for people to look at.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

role() {  # id suffix, name
  echo "{\"type\":\"element\",\"id\":\"e0000000-0000-4000-8000-0000000000$1\",\"kind\":\"Role\",\"name\":\"$2\",\"documentation\":\"\",\"criticality\":null,\"owner\":\"\",\"cost\":null}"
}
{
  echo '{"format":"pellatorn-designer","version":2}'
  echo '{"type":"model","name":"Velden"}'
  echo '{"type":"view","id":"a0000000-0000-4000-8000-000000000001","name":"Proces","notation":"Bpmn"}'
  echo '{"type":"element","id":"e0000000-0000-4000-8000-000000000001","kind":"Process","name":"Bestellen","documentation":"","criticality":null,"owner":"","cost":null}'
  n=10
  for name in Klantenservice Inkoopafdeling Magazijnbeheer Administratie Juridisch Secretariaat \
              Informatiebeheer Kwaliteitszorg Planning Laatste; do
    role $n "$name"
    n=$((n + 1))
  done
} >"$work/model.pelladoc"

start_program "$work/model.pelladoc"
wait_title "model.pelladoc - Morvandel"
focus_window
xdotool windowsize --sync "$wid" 1600 1000 || true
sleep 1

# At 1600x1000 the canvas starts at (299, 102); the BPMN palette's pool entry is at (1364, 209).
# A pool (a wide shape, centred on the click) placed 30 inside the canvas's corner reaches past
# its left and top edges.
click_at 1364 209
click_at 329 132
sleep 0.5
settled_screenshot "$shots/pool-naamveld.png"
xdotool type --delay 30 "Klant"
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key --window "$wid" ctrl+s
sleep 1
grep -q '"kind":"BusinessActor","name":"Klant"' "$work/model.pelladoc" ||
  fail "the pool was not named through its field: $(cat "$work/model.pelladoc")"
grep -q '"bpmn":"Pool"' "$work/model.pelladoc" || fail "no pool node: $(cat "$work/model.pelladoc")"

# Repository → "RACI-matrix…": 720 x 440, centred in the work area below the menu bar, so its
# corner grip lies near (1156, 726). Dragged out, then the grid is scrolled sideways to its end.
click_at 240 10
click_at 262 65
sleep 0.5
settled_screenshot "$shots/raci-matrix-eerst.png"
xdotool mousemove --window "$wid" 1156 726
sleep 0.3
xdotool mousedown 1
sleep 0.2
for s in 1 2 3 4 5 6; do xdotool mousemove --window "$wid" $((1156 + 50 * s)) $((726 + 25 * s)); sleep 0.1; done
sleep 0.3
xdotool mouseup 1
sleep 0.5
settled_screenshot "$shots/raci-matrix-groter.png"
xdotool mousemove --window "$wid" 800 420
sleep 0.3
xdotool click --repeat 40 --delay 20 7  # the horizontal wheel, to the right
sleep 0.5
settled_screenshot "$shots/raci-matrix-rechts.png"

quit_program
echo "canvas fields test passed"
