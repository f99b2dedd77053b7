#!/usr/bin/env bash
# RACI end to end in the real window: a RACI view is made from the notation bar, two processes
# and three performers are dragged in from the Repository pane, letters are set by clicking
# cells and through a cell's menu, a column header is moved and a row renamed with F2; the
# window "RACI-matrix" is opened, filtered and exported as CSV (read back by python's csv
# module), and undo takes back the changes one by one.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

element() {  # id suffix, kind, name
  echo "{\"type\":\"element\",\"id\":\"e0000000-0000-4000-8000-00000000000$1\",\"kind\":\"$2\",\"name\":\"$3\",\"documentation\":\"\",\"criticality\":null,\"owner\":\"\",\"cost\":null}"
}
{
  echo '{"format":"pellatorn-designer","version":2}'
  echo '{"type":"model","name":"Matrix"}'
  echo '{"type":"view","id":"a0000000-0000-4000-8000-000000000001","name":"Standaardview","notation":"ArchiMate"}'
  element 1 Process Bestellen
  element 2 Process Leveren
  element 3 BusinessActor Klant
  element 4 Role Inkoper
  element 5 Role Magazijn
} >"$work/model.pelladoc"
klant=e0000000-0000-4000-8000-000000000003
inkoper=e0000000-0000-4000-8000-000000000004
magazijn=e0000000-0000-4000-8000-000000000005
bestellen=e0000000-0000-4000-8000-000000000001

start_program "$work/model.pelladoc"
wait_title "model.pelladoc - Morvandel"
focus_window

click() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.2; xdotool click "${3:-1}"; sleep 0.6; }
drag() {
  xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.2
  for s in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * s / 10)) $(($2 + ($4 - $2) * s / 10)); sleep 0.05
  done
  sleep 0.3; xdotool mouseup 1; sleep 0.6
}
# Saves in place and checks the file.
save() { xdotool key --window "$wid" ctrl+s; wait_title "model.pelladoc - Morvandel"; }
has() { grep -qF -- "$1" "$work/model.pelladoc" || fail "$2: no '$1' in $(cat "$work/model.pelladoc")"; }
lacks() { ! grep -qF -- "$1" "$work/model.pelladoc" || fail "$2: '$1' still in the file"; }
node_x() {  # element id -> the x of its node in the RACI view
  grep -F "\"element\":\"$1\"" "$work/model.pelladoc" | grep -o '"x":[-0-9.]*' | cut -d: -f2
}

# The notation bar's "RACI" makes the view. In the 1200x800 window its matrix starts at
# (227,102): column headers from x 447 in steps of 40 and y 102 to 252, rows from y 252 in
# steps of 28. The Repository pane lists Bestellen, Inkoper, Leveren, Magazijn, Klant.
click 325 37
drag 60 137 300 260   # Bestellen, the first row
drag 60 189 300 300   # Leveren, after it
drag 60 265 460 150   # Klant, the first column
drag 60 163 500 150   # Inkoper
drag 60 215 540 150   # Magazijn
save
for id in $klant $inkoper $magazijn; do has "\"element\":\"$id\"" "the dropped performers"; done
[ "$(node_x $magazijn)" = 300 ] || fail "Magazijn is not the third column: x $(node_x $magazijn)"

click 467 266          # Klant x Bestellen: R
click 507 266          # Inkoper x Bestellen: R, then A
sleep 0.5
click 507 266
click 547 294 3        # Magazijn x Leveren: the cell menu
click 590 343          # "C – Consulted"
drag 547 177 467 177   # Magazijn onto Klant: the first column
click 300 294          # Leveren selected, F2 renames it
xdotool key --window "$wid" F2
sleep 0.5
xdotool type --delay 30 "Verzenden"
xdotool key --window "$wid" Return
sleep 0.6
save
has '"raci":"Responsible"' "the clicked R"
has '"raci":"Accountable"' "the second click's A"
has '"raci":"Consulted"' "the menu's C"
has '"name":"Verzenden"' "the F2 rename"
[ "$(node_x $magazijn)" = 220 ] || fail "Magazijn did not move to the first column: x $(node_x $magazijn)"
click 800 450          # away from the headers, so that no tooltip covers the picture
settled_screenshot "$shots/raci-view.png"

# Repository → "RACI-matrix…", filtered on "best", exported.
click 240 10
click 262 65
sleep 0.5
"$probe" screenshot "$wid" "$shots/raci-matrix-open.png" >/dev/null || true
click 380 218
xdotool type --delay 30 "best"
sleep 0.6
settled_screenshot "$shots/raci-matrix.png"
click 620 577
wait_dialog Opslaan "no save dialog within 30 s of Exporteer CSV…"
type_save_path "$work/matrix.csv"
for _ in $(seq 1 50); do [ -s "$work/matrix.csv" ] && break; sleep 0.1; done
[ -s "$work/matrix.csv" ] || fail "no matrix.csv written"
fields=$(python3 -c 'import csv,sys; print(list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8"), delimiter=";")))' "$work/matrix.csv")
want="[['Activiteit', 'Type', 'Klant', 'Inkoper', 'Magazijn', 'Opmerkingen'], ['Bestellen', 'Process', 'R', 'A', '', '']]"
[ "$fields" = "$want" ] || fail "the CSV reads back as $fields, not $want"

# Undo, step by step: the rename, the header move, the C, the A (back to R), the two R's.
xdotool windowfocus --sync "$wid" || true
click 700 450
undo() { xdotool key --window "$wid" ctrl+z; sleep 0.6; save; }
undo; has '"name":"Leveren"' "undo of the rename"
undo; [ "$(node_x $magazijn)" = 300 ] || fail "undo did not move Magazijn back: x $(node_x $magazijn)"
undo; lacks '"raci":"Consulted"' "undo of the C"
undo; lacks '"raci":"Accountable"' "undo of the A"
has '"raci":"Responsible"' "the R before the A"
undo; undo; lacks '"raci"' "undo of the R's"
"$probe" screenshot "$wid" "$shots/raci-ongedaan.png" >/dev/null || true

quit_program
echo "raci test passed"
