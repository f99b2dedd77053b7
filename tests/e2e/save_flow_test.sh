#!/usr/bin/env bash
# The real program: a change marks the title, Ctrl+S opens the GTK save dialog, a typed name
# without extension is saved as name.pelladoc and names the window, and Ctrl+Q quits at once.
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
dialog=""
for _ in $(seq 1 300); do
  dialog=$(xdotool search --name '^Opslaan$' 2>/dev/null | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no save dialog within 30 s of Ctrl+S"
for _ in $(seq 1 100); do
  xwininfo -id "$dialog" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  sleep 0.1
done
sleep 1  # the chooser fills its widgets after mapping
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
sleep 0.3
xdotool type --delay 20 "$work/Klanten"
sleep 0.3
xdotool key Return

wait_title "Klanten.pelladoc - Morvandel"
[ -s "$work/Klanten.pelladoc" ] || fail "no file Klanten.pelladoc written"
grep -q '"Klanten"' "$work/Klanten.pelladoc" || fail "the saved model is not named Klanten"
"$probe" screenshot "$wid" "$shots/opgeslagen.png" >/dev/null || true

xdotool windowfocus --sync "$wid" || true
sleep 0.3
xdotool key --window "$wid" ctrl+q
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 30 s of Ctrl+Q"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
echo "save flow test passed"
