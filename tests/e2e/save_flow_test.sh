#!/usr/bin/env bash
# The real program: a change marks the title, Ctrl+S opens the GTK save dialog, a typed name
# without extension is saved as name.pelladoc and names the window; after another program
# wrote the file, Ctrl+S asks first ("Annuleren" keeps its bytes, "Overschrijven" writes ours);
# and Ctrl+Q quits at once.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program

wait_title "Naamloos - Morvandel"
sleep 0.5
xdotool windowfocus --sync "$wid" || true

# The notation buttons stand in the bar below the menu bar (y 19 to 54); each one but ArchiMate
# makes a view of its notation, a change of the model.
for x in 150 190 230; do
  xdotool mousemove --window "$wid" "$x" 36 click 1
  sleep 0.3
done
wait_title "Naamloos (gewijzigd) - Morvandel"

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/Klanten"
sleep 0.3
xdotool key Return

wait_title "Klanten.pelladoc - Morvandel"
[ -s "$work/Klanten.pelladoc" ] || fail "no file Klanten.pelladoc written"
grep -q '"Klanten"' "$work/Klanten.pelladoc" || fail "the saved model is not named Klanten"
"$probe" screenshot "$wid" "$shots/opgeslagen.png" >/dev/null || true

# Another program writes the file meanwhile: Ctrl+S after a change asks "Bestand gewijzigd"
# and leaves the other program's bytes until "Overschrijven".
printf 'ander programma\n' >"$work/Klanten.pelladoc"
xdotool windowfocus --sync "$wid" || true
xdotool mousemove --window "$wid" 270 36 click 1
wait_title "Klanten.pelladoc (gewijzigd) - Morvandel"
xdotool mousemove --window "$wid" 600 300
sleep 0.3
xdotool key --window "$wid" ctrl+s
sleep 1
"$probe" screenshot "$wid" "$shots/bestand-gewijzigd.png" >/dev/null || true
[ "$(cat "$work/Klanten.pelladoc")" = "ander programma" ] || fail "Ctrl+S replaced the other program's file"
# The dialog stands centred over the 1200x800 window: "Overschrijven" at (456,429),
# "Annuleren" at (534,429).
click_at 534 429
sleep 0.5
[ "$(cat "$work/Klanten.pelladoc")" = "ander programma" ] || fail "Annuleren replaced the other program's file"
xdotool getwindowname "$wid" | grep -qx "Klanten.pelladoc (gewijzigd) - Morvandel" || fail "Annuleren saved"
xdotool key --window "$wid" ctrl+s
sleep 1
click_at 456 429
wait_title "Klanten.pelladoc - Morvandel"
grep -q '"Klanten"' "$work/Klanten.pelladoc" || fail "Overschrijven did not write the model"
quit_program
echo "save flow test passed"
