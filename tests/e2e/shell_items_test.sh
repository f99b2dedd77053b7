#!/usr/bin/env bash
# The real program's shell as a new user meets it: the application menu with its standard items
# (the ones a Linux desktop has no counterpart for shown disabled), Escape closing an open menu,
# the "Over Morvandel" window with its whole title, and Ctrl+Y redoing what Ctrl+Z undid.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

view=a0000000-0000-4000-8000-000000000001
element=e0000000-0000-4000-8000-000000000001
file=$work/schil.pelladoc
cat >"$file" <<MODEL
{"format":"pellatorn-designer","version":2}
{"type":"model","name":"Schil"}
{"type":"view","id":"$view","name":"Standaardview","notation":"ArchiMate"}
{"type":"element","id":"$element","kind":"BusinessActor","name":"Klant","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"node","view":"$view","element":"$element","x":100,"y":100,"width":140,"height":60}
MODEL

start_program "$file"
wait_title "schil.pelladoc - Morvandel"
focus_window

key() {
  xdotool key --window "$wid" "$@"
  sleep 0.6
}

# The application menu is the first of the bar, at (40,10); "Over Morvandel" is its first item.
click_at 40 10
"$probe" screenshot "$wid" "$shots/programmamenu.png" >/dev/null || true
key Escape
"$probe" screenshot "$wid" "$shots/programmamenu-escape.png" >/dev/null || true
click_at 40 10
click_at 70 33
"$probe" screenshot "$wid" "$shots/over-morvandel.png" >/dev/null || true

# Ctrl+D makes a copy; Ctrl+Z takes it away, Ctrl+Y brings it back.
xdotool mousemove --window "$wid" 437 272
sleep 0.3
xdotool click 1
sleep 0.5
key ctrl+d
key ctrl+z
key ctrl+y
key ctrl+s
wait_title "schil.pelladoc - Morvandel"
grep -q '"name":"Klant (kopie)"' "$file" || fail "Ctrl+Y did not redo the duplicate: $(cat "$file")"

quit_program
echo "shell items test passed"
