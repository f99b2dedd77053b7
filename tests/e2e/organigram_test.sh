#!/usr/bin/env bash
# The real program draws an organigram: a department, two sub-departments and three functions
# placed from the palette; one sub-department hung with the line tool, the other by dropping it
# onto the department, the functions by clicking onto their departments; "Ordenen" keeps the
# chart; "Valt onder" moves a function to the other department and undo moves it back; saved
# through the GTK dialog and opened again.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_new_window

drag_from_to() {
  local x0=$1 y0=$2 x1=$3 y1=$4
  xdotool mousemove --window "$wid" "$x0" "$y0"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$wid" $((x0 + (x1 - x0) * step / 10)) $((y0 + (y1 - y0) * step / 10))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# Names the element just placed in the rename field that opened.
name_it() {
  sleep 0.3
  xdotool type --delay 30 "$1"
  sleep 0.3
  xdotool key Return
  sleep 0.5
}
# View coordinates of the canvas at zoom 1: the canvas starts at (227, 102) in the default
# layout at 1200x800, and the view is panned by (40, 40).
cx() { echo $((267 + $1)); }
cy() { echo $((142 + $1)); }
department=(1028 173)  # the palette's "Afdeling"
function=(1066 173)    # "Functie"
line_tool=(1028 233)   # "Valt onder (sleep naar de afdeling erboven)"

click_at 272 37  # the notation bar's "Organigram": a new organigram view
click_at "${department[@]}"; click_at "$(cx 300)" "$(cy 40)"; name_it "Directie"
click_at "${department[@]}"; click_at "$(cx 100)" "$(cy 250)"; name_it "Verkoop"
click_at "${department[@]}"; click_at "$(cx 550)" "$(cy 250)"; name_it "Inkoop"
# A function clicked onto Directie hangs under it; the chart is arranged: Verkoop, Directie
# with Secretaris, Inkoop side by side.
click_at "${function[@]}"; click_at "$(cx 300)" "$(cy 50)"; name_it "Secretaris"
# The line tool from Verkoop (20,20) up to Directie (210,20).
click_at "${line_tool[@]}"
drag_from_to "$(cx 100)" "$(cy 50)" "$(cx 290)" "$(cy 50)"
# Directie now at (20,20) with Verkoop below it. Escape gives the Select tool back, and
# Inkoop (282,20) is dropped onto Directie.
xdotool key Escape
sleep 0.3
drag_from_to "$(cx 362)" "$(cy 50)" "$(cx 100)" "$(cy 50)"
"$probe" screenshot "$wid" "$shots/organigram-stap1.png" >/dev/null || true
# Inkoop (20,180) and Verkoop (210,180) under Directie: a function onto each.
click_at "${function[@]}"; click_at "$(cx 290)" "$(cy 210)"; name_it "Verkoper"
click_at "${function[@]}"; click_at "$(cx 100)" "$(cy 210)"; name_it "Inkoper"
click_at 1039 112  # "Ordenen": laid out already, nothing moves
"$probe" screenshot "$wid" "$shots/organigram.png" >/dev/null || true
# "Valt onder" of Verkoper (374,250) in Eigenschappen, further down the pane: Inkoop.
click_at "$(cx 444)" "$(cy 270)"
xdotool mousemove --window "$wid" 430 690
sleep 0.3
for _ in 1 2 3 4 5 6; do xdotool click 5; sleep 0.1; done
sleep 0.5
click_at 360 703  # the combo box; its list opens below it: (geen), Directie, Inkoop, Verkoop
click_at 249 761
"$probe" screenshot "$wid" "$shots/organigram-valt-onder.png" >/dev/null || true
wait_title "Naamloos (gewijzigd) - Morvandel"

# Undo puts Verkoper back under Verkoop.
click_at "$(cx 650)" "$(cy 380)"  # the empty canvas takes the keyboard
xdotool key --window "$wid" ctrl+z
sleep 1
"$probe" screenshot "$wid" "$shots/organigram-ongedaan.png" >/dev/null || true

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
type_save_path "$work/organigram.pelladoc"
wait_title "organigram.pelladoc - Morvandel"

file=$work/organigram.pelladoc
[ -s "$file" ] || fail "no file written"
id_of() { sed -n "s/^{\"type\":\"element\",\"id\":\"\([^\"]*\)\",\"kind\":\"$1\",\"name\":\"$2\".*/\1/p" "$file"; }
line_between() {
  grep -q "^{\"type\":\"relationship\",\"id\":\"[^\"]*\",\"kind\":\"$1\",\"source\":\"$2\",\"target\":\"$3\"" "$file"
}
directie=$(id_of BusinessActor Directie)
verkoop=$(id_of BusinessActor Verkoop)
inkoop=$(id_of BusinessActor Inkoop)
secretaris=$(id_of Role Secretaris)
verkoper=$(id_of Role Verkoper)
inkoper=$(id_of Role Inkoper)
for e in directie verkoop inkoop secretaris verkoper inkoper; do
  [ -n "${!e}" ] || fail "no element $e: $(cat "$file")"
done
[ "$(grep -c '^{"type":"element",' "$file")" -eq 6 ] || fail "not six elements: $(cat "$file")"
[ "$(grep -c '^{"type":"relationship",' "$file")" -eq 5 ] || fail "not five relationships: $(cat "$file")"
line_between Composition "$directie" "$verkoop" || fail "Verkoop does not hang under Directie: $(cat "$file")"
line_between Composition "$directie" "$inkoop" || fail "Inkoop does not hang under Directie: $(cat "$file")"
line_between Assignment "$directie" "$secretaris" || fail "Secretaris does not hang under Directie: $(cat "$file")"
line_between Assignment "$verkoop" "$verkoper" || fail "Verkoper is not back under Verkoop: $(cat "$file")"
line_between Assignment "$inkoop" "$inkoper" || fail "Inkoper does not hang under Inkoop: $(cat "$file")"
[ "$(grep -c '^{"type":"node",' "$file")" -eq 6 ] || fail "not six nodes: $(cat "$file")"
[ "$(grep -c '^{"type":"connection",' "$file")" -eq 5 ] || fail "not five connections: $(cat "$file")"
quit_program

# Opened again: the organigram as it was saved.
start_program "$file"
wait_title "organigram.pelladoc - Morvandel"
focus_window
click_at 272 37
"$probe" screenshot "$wid" "$shots/organigram-heropend.png" >/dev/null || true
wait_title "organigram.pelladoc - Morvandel"
quit_program
echo "organigram test passed"
