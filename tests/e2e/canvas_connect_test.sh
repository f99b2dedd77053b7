#!/usr/bin/env bash
# The real program: two elements placed from the palette (the first renamed in the field that
# opens after placing), joined through the relationship chooser (Delete and Ctrl+Z pressed while
# it stands open act on nothing), saved with Ctrl+S through the GTK dialog; the file holds both
# elements, the typed name and the relationship.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program

wait_title "Naamloos - Morvandel"
focus_window


# Coordinates of the default layout at 1200x800: in the Gereedschap pane the Business section
# starts with Business Actor (1028,478) and Business Interface (1066,478); the first entry of
# the relationship row (1028,150) is the chooser tool.
click_at 1028 478
click_at 400 200
xdotool type --delay 30 "Klantportaal"
sleep 0.3
xdotool key Return
sleep 0.5
click_at 1066 478
click_at 700 400
xdotool key Return
sleep 0.5
wait_title "Naamloos (gewijzigd) - Morvandel"

click_at 1028 150
xdotool mousemove --window "$wid" 400 200
sleep 0.3
xdotool mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$wid" $((400 + step * 30)) $((200 + step * 20))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.5
# While the chooser stands open the keys are its own: Delete and Ctrl+Z change nothing behind it.
xdotool key --window "$wid" Delete
sleep 0.3
xdotool key --window "$wid" ctrl+z
sleep 0.5
"$probe" screenshot "$wid" "$shots/relatie-kiezen.png" >/dev/null || true
# The chooser opens 8 right of and below the release point; Serving is its fourth row.
click_at 767 514
"$probe" screenshot "$wid" "$shots/verbonden.png" >/dev/null || true

xdotool key --window "$wid" ctrl+s
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+S"
type_save_path "$work/verbonden.pelladoc"
wait_title "verbonden.pelladoc - Morvandel"

file=$work/verbonden.pelladoc
[ -s "$file" ] || fail "no file written"
[ "$(grep -c '^{"type":"element",' "$file")" -eq 2 ] || fail "not two elements: $(cat "$file")"
grep -q '^{"type":"element",.*"kind":"BusinessActor","name":"Klantportaal"' "$file" ||
  fail "no Business Actor named Klantportaal: $(cat "$file")"
grep -q '^{"type":"element",.*"kind":"BusinessInterface",' "$file" || fail "no Business Interface: $(cat "$file")"
[ "$(grep -c '^{"type":"relationship",' "$file")" -eq 1 ] || fail "not one relationship: $(cat "$file")"
actor=$(sed -n 's/^{"type":"element","id":"\([^"]*\)","kind":"BusinessActor".*/\1/p' "$file")
interface=$(sed -n 's/^{"type":"element","id":"\([^"]*\)","kind":"BusinessInterface".*/\1/p' "$file")
grep -q "^{\"type\":\"relationship\",\"id\":\"[^\"]*\",\"kind\":\"Serving\",\"source\":\"$actor\",\"target\":\"$interface\"" "$file" ||
  fail "the relationship is not Serving from the actor to the interface: $(cat "$file")"
[ "$(grep -c '^{"type":"node",' "$file")" -eq 2 ] || fail "not two nodes: $(cat "$file")"
[ "$(grep -c '^{"type":"connection",' "$file")" -eq 1 ] || fail "not one connection: $(cat "$file")"

quit_program
echo "canvas connect test passed"
