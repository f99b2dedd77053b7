#!/usr/bin/env bash
# The real program: the notation bar switched to BPMN 2.0, a pool with two lanes, a start
# event, a user task, an exclusive gateway, a task, an end event and a data object placed from
# the palette, a second pool with a task; sequence flows, a data association and a message
# flow drawn with the flow tools; saved through the GTK dialog, checked in the file, and the
# file opened again in a new run, which shows the same view and saves it unchanged.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_new_window
# A larger window, so both pools fit on the canvas at zoom 1.
xdotool windowsize --sync "$wid" 1600 1000 || true
sleep 1

# At 1600x1000 the canvas starts at (299, 102) and the view origin lies at (339, 142): a view
# point (x, y) is at (x + 339, y + 142) on the window.
view_click() { click_at $(($1 + 339)) $(($2 + 142)); }
# The palette entry at (x, y), then a click at view point (vx, vy), then the name (or none).
place() {
  click_at "$1" "$2"
  view_click "$3" "$4"
  if [ -n "${5:-}" ]; then xdotool type --delay 30 "$5"; sleep 0.3; fi
  xdotool key Return
  sleep 0.5
}
drag_view() {
  local x0=$(($1 + 339)) y0=$(($2 + 142)) x1=$(($3 + 339)) y1=$(($4 + 142))
  xdotool mousemove --window "$wid" "$x0" "$y0"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $((x0 + (x1 - x0) * step / 8)) $((y0 + (y1 - y0) * step / 8))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}

# The notation bar's "BPMN 2.0" makes the first BPMN view and shows the BPMN palette.
click_at 142 36
wait_title "Naamloos (gewijzigd) - Morvandel"

# Palette entries (icon grid, Gereedschap pane): flows in the first row, then the sections.
pool=(1364 209) lane=(1401 209) task=(1364 270) user_task=(1401 270)
start=(1364 366) end=(1438 366) xor=(1364 426) data=(1364 486)
sequence=(1364 150) message=(1401 150) data_association=(1438 150)

place "${pool[@]}" 320 110 Klant
place "${lane[@]}" 330 55 Inkoop
place "${lane[@]}" 330 170 Magazijn
place "${start[@]}" 80 60
place "${user_task[@]}" 220 60 Bestel
place "${xor[@]}" 360 60
place "${task[@]}" 460 270 Lever
place "${end[@]}" 600 270
place "${data[@]}" 220 270 Order
place "${pool[@]}" 320 450 Leverancier
place "${task[@]}" 220 450 Verzend

click_at "${sequence[@]}"
drag_view 80 60 220 55
drag_view 220 55 365 65
drag_view 365 65 460 275
drag_view 460 275 600 280
click_at "${data_association[@]}"
drag_view 220 266 460 275
click_at "${message[@]}"
drag_view 200 55 200 455
xdotool key Escape
sleep 0.3
view_click 900 120
settled_screenshot "$shots/bpmn-view.png"

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
type_save_path "$work/proces.pelladoc"
wait_title "proces.pelladoc - Morvandel"

file=$work/proces.pelladoc
[ -s "$file" ] || fail "no file written"
count() { grep -c "$1" "$file" || true; }
[ "$(count '^{"type":"view",.*"notation":"Bpmn"')" -eq 1 ] || fail "not one BPMN view: $(cat "$file")"
[ "$(count '"kind":"BusinessActor"')" -eq 2 ] || fail "not two pools: $(cat "$file")"
[ "$(count '"kind":"Role"')" -eq 2 ] || fail "not two lanes: $(cat "$file")"
[ "$(count '"kind":"Event"')" -eq 2 ] || fail "not two events: $(cat "$file")"
[ "$(count '"kind":"Process"')" -eq 3 ] || fail "not three tasks: $(cat "$file")"
[ "$(count '"kind":"Junction"')" -eq 1 ] || fail "no gateway: $(cat "$file")"
[ "$(count '"kind":"BusinessObject"')" -eq 1 ] || fail "no data object: $(cat "$file")"
for kind in Pool Lane StartEvent UserTask ExclusiveGateway Task EndEvent DataObject; do
  grep -q "^{\"type\":\"node\",.*\"bpmn\":\"$kind\"" "$file" || fail "no $kind node: $(cat "$file")"
done
[ "$(count '^{"type":"node",')" -eq 11 ] || fail "not eleven nodes: $(cat "$file")"
[ "$(count '^{"type":"relationship",.*"kind":"Triggering"')" -eq 4 ] || fail "not four sequence flows: $(cat "$file")"
[ "$(count '^{"type":"relationship",.*"kind":"Flow"')" -eq 1 ] || fail "no message flow: $(cat "$file")"
[ "$(count '^{"type":"relationship",.*"kind":{*"*Access')" -eq 1 ] || fail "no data association: $(cat "$file")"
grep -q '"name":"Bestel"' "$file" || fail "the user task is not named Bestel: $(cat "$file")"
# Every drawn line has its connection: the flows and the lanes' and tasks' assignments.
[ "$(count '^{"type":"connection",')" -ge 6 ] || fail "connections missing: $(cat "$file")"
cp "$file" "$work/eerste.pelladoc"
quit_program

# A new run opens the file; BPMN 2.0 shows the view again, and saving it writes the same file.
# (The file keeps node corners on the grid of 20, so the lanes, 30 right of their pool, come
# back 10 further right; the layout puts them in place again with what they hold.)
start_program "$file"
wait_title "proces.pelladoc - Morvandel"
focus_window
xdotool windowsize --sync "$wid" 1600 1000 || true
sleep 1
click_at 142 36
view_click 900 120
sleep 1
settled_screenshot "$shots/bpmn-heropend.png"
rm "$file"
xdotool key --window "$wid" ctrl+s
for _ in $(seq 1 300); do [ -s "$file" ] && break; sleep 0.1; done
sleep 0.5
[ -s "$file" ] || fail "Ctrl+S did not write the opened file again"
cmp -s "$file" "$work/eerste.pelladoc" || fail "the reopened view differs: $(diff "$work/eerste.pelladoc" "$file")"
quit_program
echo "BPMN view test passed"
