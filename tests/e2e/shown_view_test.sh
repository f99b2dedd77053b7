#!/usr/bin/env bash
# The real program keeps the canvas on a view of the chosen notation: BPMN 2.0, back to
# ArchiMate, a new view deleted again; the canvas then shows Standaardview, and a Business
# Actor placed from the palette lands there, not in the BPMN view. Saved, opened again and
# closed, the model is not marked as changed and closing asks nothing.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_new_window

click_at 142 37   # BPMN 2.0: a new view "Proces 1"
click_at 82 37    # ArchiMate: Standaardview
click_at 50 523   # the Views pane's "+ Nieuwe view": "View 1"
click_at 275 700  # "View verwijderen" in Eigenschappen
click_at 1028 478 # the palette's Business Actor
click_at 500 250  # on the canvas
sleep 0.3
xdotool key Return
sleep 0.5
"$probe" screenshot "$wid" "$shots/view-verwijderd.png" >/dev/null || true

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/Views"
sleep 0.3
xdotool key Return
wait_title "Views.pelladoc - Morvandel"
file=$work/Views.pelladoc
standaard=$(grep '"type":"view"' "$file" | grep '"Standaardview"' | sed 's/.*"id":"\([^"]*\)".*/\1/')
[ -n "$standaard" ] || fail "no Standaardview in the saved model"
grep -q '"name":"View 1"' "$file" && fail "the deleted view is still in the model"
[ "$(grep -c '"type":"node"' "$file")" -eq 1 ] || fail "not exactly one node saved"
grep '"type":"node"' "$file" | grep -q "\"view\":\"$standaard\"" || fail "the Business Actor is not in Standaardview"
quit_program

# Opened again: nothing changed, so a click leaves the title alone and closing asks nothing.
start_program "$file"
wait_title "Views.pelladoc - Morvandel"
focus_window
click_at 900 500
sleep 1
wait_title "Views.pelladoc - Morvandel"
close_program
echo "shown view test passed"
