#!/usr/bin/env bash
# The real program on a small model: two connected nodes copied from one view and pasted into
# another (the same elements, the relationship reused, bendpoints kept); the same paste into an
# ERD view (both shapes skipped and counted); Ctrl+D duplicating; Ctrl+Alt+F with stepping
# through the hits and "Alles vervangen"; the clean-up of the unused element; each undone with
# one Ctrl+Z. Ctrl+S writes the file in place after each step, so the file shows every state.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

v1=a0000000-0000-4000-8000-000000000001
v2=a0000000-0000-4000-8000-000000000002
v3=a0000000-0000-4000-8000-000000000003
e1=e0000000-0000-4000-8000-000000000001
e2=e0000000-0000-4000-8000-000000000002
e3=e0000000-0000-4000-8000-000000000003
r1=b0000000-0000-4000-8000-000000000001
file=$work/bewerken.pelladoc
cat >"$file" <<MODEL
{"format":"pellatorn-designer","version":2}
{"type":"model","name":"Bewerken"}
{"type":"view","id":"$v1","name":"Eerste","notation":"ArchiMate"}
{"type":"view","id":"$v2","name":"Tweede","notation":"ArchiMate"}
{"type":"view","id":"$v3","name":"Gegevens","notation":"Erd"}
{"type":"element","id":"$e1","kind":"BusinessActor","name":"Klantportaal","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"element","id":"$e2","kind":"Service","name":"Klantdienst","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"element","id":"$e3","kind":"Goal","name":"Los doel","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"relationship","id":"$r1","kind":"Serving","source":"$e2","target":"$e1","name":""}
{"type":"node","view":"$v1","element":"$e1","x":100,"y":100,"width":140,"height":60}
{"type":"node","view":"$v1","element":"$e2","x":400,"y":100,"width":140,"height":60}
{"type":"connection","view":"$v1","relationship":"$r1","routing":"Manual","bendpoints":[[460,240],[180,240]]}
MODEL

start_program "$file"
wait_title "bewerken.pelladoc - Morvandel"
focus_window

key() {
  xdotool key --window "$wid" "$@"
  sleep 0.6
}
save() {
  key ctrl+s
  wait_title "bewerken.pelladoc - Morvandel"
}
count() { grep -c "$1" "$file" || true; }

# Coordinates of the default layout at 1200x800: the Views pane lists "Tweede" at (48,589); the
# notation bar has ArchiMate at (80,37) and ERD at (222,37).
xdotool mousemove --window "$wid" 600 500
sleep 0.3
key ctrl+a
key ctrl+c
click_at 48 589
key ctrl+v
wait_title "bewerken.pelladoc (gewijzigd) - Morvandel"
"$probe" screenshot "$wid" "$shots/plakken-andere-view.png" >/dev/null || true
save
[ "$(count '"type":"element"')" -eq 3 ] || fail "the paste made new elements: $(cat "$file")"
grep -qxF "{\"type\":\"node\",\"view\":\"$v2\",\"element\":\"$e1\",\"x\":100,\"y\":100,\"width\":140,\"height\":60}" "$file" ||
  fail "no node of the same actor in the second view: $(cat "$file")"
grep -qxF "{\"type\":\"connection\",\"view\":\"$v2\",\"relationship\":\"$r1\",\"routing\":\"Manual\",\"bendpoints\":[[460,240],[180,240]]}" "$file" ||
  fail "the relationship is not reused with its bendpoints: $(cat "$file")"
key ctrl+z
save
[ "$(count "\"view\":\"$v2\"")" -eq 0 ] || fail "one Ctrl+Z did not undo the paste: $(cat "$file")"
key ctrl+shift+z
save
[ "$(count "\"view\":\"$v2\"")" -eq 3 ] || fail "redo did not bring the paste back: $(cat "$file")"

# Into the ERD view: neither shape has a form there.
click_at 222 37
key ctrl+v
"$probe" screenshot "$wid" "$shots/plakken-erd.png" >/dev/null || true
save
[ "$(count "\"view\":\"$v3\"")" -eq 0 ] || fail "shapes were pasted into the ERD view: $(cat "$file")"

# Back in the second view: Ctrl+A, Ctrl+D makes copies 40 down and right.
click_at 80 37
key ctrl+a
key ctrl+d
"$probe" screenshot "$wid" "$shots/dupliceren.png" >/dev/null || true
save
grep -q '"kind":"BusinessActor","name":"Klantportaal (kopie)"' "$file" || fail "no copy of the actor: $(cat "$file")"
grep -q "\"view\":\"$v2\",\"element\":\"[^\"]*\",\"x\":140,\"y\":140," "$file" || fail "no copy at (140,140): $(cat "$file")"
[ "$(count '"type":"relationship"')" -eq 2 ] || fail "the copies are not related: $(cat "$file")"
key ctrl+z
save
[ "$(count '"type":"element"')" -eq 3 ] || fail "one Ctrl+Z did not undo the duplicate: $(cat "$file")"

# Find and replace: two Enters step through both hits; "Alles vervangen" renames both.
key ctrl+alt+f
xdotool type --delay 30 "klant"
sleep 0.3
key Return
key Return
"$probe" screenshot "$wid" "$shots/zoeken.png" >/dev/null || true
click_at 347 134
xdotool type --delay 30 "Relatie"
sleep 0.3
click_at 591 134
"$probe" screenshot "$wid" "$shots/vervangen.png" >/dev/null || true
key Escape
save
grep -q '"name":"Relatieportaal"' "$file" && grep -q '"name":"Relatiedienst"' "$file" ||
  fail "the names were not replaced: $(cat "$file")"
key ctrl+z
save
grep -q '"name":"Klantportaal"' "$file" && grep -q '"name":"Klantdienst"' "$file" ||
  fail "one Ctrl+Z did not undo the replacement: $(cat "$file")"

# Clean-up from the Repository menu: the goal stands in no view.
click_at 240 10
click_at 305 85
"$probe" screenshot "$wid" "$shots/opruimen.png" >/dev/null || true
click_at 485 448
"$probe" screenshot "$wid" "$shots/opruimen-alles.png" >/dev/null || true
click_at 760 448
"$probe" screenshot "$wid" "$shots/opgeruimd.png" >/dev/null || true
save
[ "$(count "$e3")" -eq 0 ] || fail "the unused goal was not deleted: $(cat "$file")"
[ "$(count '"type":"element"')" -eq 2 ] || fail "more than the unused goal was deleted: $(cat "$file")"
key ctrl+z
save
grep -q '"kind":"Goal","name":"Los doel"' "$file" || fail "one Ctrl+Z did not bring the goal back: $(cat "$file")"

quit_program
echo "edit flow test passed"
