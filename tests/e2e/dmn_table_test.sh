#!/usr/bin/env bash
# The real program: in a DMN view a Decision and an Input Data are placed from the palette and
# named, joined by an information requirement, the decision table is made from Eigenschappen,
# two rules are typed and a test value is tried; a screenshot of the window, then a save whose
# file holds the Access relationship and the typed rules.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program

wait_title "Naamloos - Morvandel"
focus_window

# Replaces the text of the field at a point and ends the edit with Return.
type_at() {
  click_at "$1" "$2"
  # Ctrl is held over several frames: a press and release within one frame would be missed.
  xdotool keydown ctrl
  sleep 0.2
  xdotool key a
  sleep 0.2
  xdotool keyup ctrl
  sleep 0.2
  xdotool type --delay 30 "$3"
  sleep 0.3
  xdotool key Return
  sleep 0.5
}

# Coordinates of the default layout at 1200x800: "DMN" in the notation bar; in the DMN palette
# Decision (1028,210), Input data (1028,270) and the information requirement (1028,150);
# "Selecteren" (1038,91).
click_at 189 37
click_at 1028 210
click_at 400 200
xdotool type --delay 30 "Korting"
sleep 0.3
xdotool key Return
sleep 0.5
click_at 1028 270
click_at 400 420
xdotool type --delay 30 "Klant"
sleep 0.3
xdotool key Return
sleep 0.5

click_at 1028 150
xdotool mousemove --window "$wid" 400 420
sleep 0.3
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$wid" 400 $((420 - step * 22))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.5

# Select the decision, scroll the Eigenschappen pane down to its DMN section and make the table.
click_at 1038 91
click_at 400 200
xdotool mousemove --window "$wid" 560 700
sleep 0.3
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click 5; sleep 0.1; done
sleep 0.5
click_at 283 702

# The window "Beslistabel: Korting" opens at (60,60): "+ Regel", then the cells of two rules and
# the test value of Klant.
click_at 379 96
type_at 231 173 "<18"
type_at 368 173 "10"
type_at 231 196 ">=18"
type_at 368 196 "0"
type_at 177 279 "12"
sleep 0.5
settled_screenshot "$shots/beslistabel.png"

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
type_save_path "$work/beslissing.pelladoc"
wait_title "beslissing.pelladoc - Morvandel"

file=$work/beslissing.pelladoc
[ -s "$file" ] || fail "no file written"
grep -q '^{"type":"element",.*"kind":"Process","name":"Korting"' "$file" || fail "no decision Korting: $(cat "$file")"
grep -q '^{"type":"element",.*"kind":"BusinessObject","name":"Klant"' "$file" || fail "no input data Klant: $(cat "$file")"
grep -q '^{"type":"relationship",.*"kind":{"Access":"Read"}' "$file" || fail "no Access relationship: $(cat "$file")"
grep -q '"decision_table":' "$file" || fail "no decision table: $(cat "$file")"
grep -q '"inputs":\["<18"\],"outputs":\["10"\]' "$file" || fail "the first rule was not typed: $(cat "$file")"
grep -q '"inputs":\[">=18"\],"outputs":\["0"\]' "$file" || fail "the second rule was not typed: $(cat "$file")"
[ "$(grep -c '^{"type":"connection",' "$file")" -eq 1 ] || fail "not one connection: $(cat "$file")"

quit_program
echo "dmn table test passed; picture in $shots/beslistabel.png"
