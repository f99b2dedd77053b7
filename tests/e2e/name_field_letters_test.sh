#!/usr/bin/env bash
# The real program opens a model whose element is named with characters beyond U+FFFF (an
# emoji, U+1D11E, U+20BB7). Selecting its node, clicking into the name field of Eigenschappen
# and out again onto the empty canvas changes nothing: the title shows no " (gewijzigd)" and
# Ctrl+S writes the same bytes as a save made before the click. Typed after the name, such
# characters are kept whole. The screenshots show the name in the field and on the canvas.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

name='Team 😀 𝄞 𠮷 klaar'
view=a0000000-0000-4000-8000-000000000001
element=e0000000-0000-4000-8000-000000000001
cat >"$work/model.pelladoc" <<MODEL
{"format":"pellatorn-designer","version":2}
{"type":"model","name":"Tekens"}
{"type":"view","id":"$view","name":"Standaardview","notation":"ArchiMate"}
{"type":"element","id":"$element","kind":"BusinessActor","name":"$name","documentation":"","criticality":null,"owner":"","cost":null}
{"type":"node","view":"$view","element":"$element","x":100,"y":100,"width":140,"height":60}
MODEL

start_program "$work/model.pelladoc"
wait_title "model.pelladoc - Morvandel"
focus_window

xdotool key --window "$wid" ctrl+s
sleep 1
cp "$work/model.pelladoc" "$work/before.pelladoc"
grep -qF "\"name\":\"$name\"" "$work/before.pelladoc" || fail "the name was not saved as read: $(cat "$work/before.pelladoc")"

# In the default layout at 1200x800 the node (100,100)-(240,160) covers (367,242)-(507,302);
# with it selected, the name field of Eigenschappen lies at (230..494, 636..654).
click_at 437 272
click_at 360 645
settled_screenshot "$shots/tekens-naamveld.png"
click_at 800 450
# A few frames for the undo snapshot, which waits for the field to lose the focus.
for x in 810 820 830; do xdotool mousemove --window "$wid" "$x" 450; sleep 0.3; done
sleep 1
title=$(xdotool getwindowname "$wid")
[ "$title" = "model.pelladoc - Morvandel" ] || fail "a click in and out of the name field marked the model changed: '$title'"
settled_screenshot "$shots/tekens-canvas.png"

xdotool key --window "$wid" ctrl+s
sleep 1
cmp "$work/before.pelladoc" "$work/model.pelladoc" >&2 ||
  fail "the save after the click differs: $(diff "$work/before.pelladoc" "$work/model.pelladoc" | cat -A)"

# Typed through the keyboard, each such character reaches the field whole. xdotool binds a
# spare key to each character in turn and unbinds it after the key's delay, so they are typed
# one at a time, each with time for the window to read its key before the binding goes.
click_at 437 272
click_at 360 645
xdotool key End
for ch in " " "𠮷" "𝄞" "😀"; do
  xdotool type --delay 500 "$ch"
  sleep 0.3
done
settled_screenshot "$shots/tekens-getypt.png"
click_at 800 450
wait_title "model.pelladoc (gewijzigd) - Morvandel"
xdotool key --window "$wid" ctrl+s
wait_title "model.pelladoc - Morvandel"
grep -qF "\"name\":\"$name 𠮷𝄞😀\"" "$work/model.pelladoc" ||
  fail "the typed characters did not come through: $(grep '"element"' "$work/model.pelladoc")"

quit_program
echo "name field letters test passed"
