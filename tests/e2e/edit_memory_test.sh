#!/usr/bin/env bash
# The real program over a model file of some 30 MB with an unsaved change, its address space
# then limited to 5 MB more than it holds: saving, undo and duplicating all fail or work, but the
# window stays and keeps the change ("opslaan mislukt: onvoldoende geheugen" and "ongedaan maken
# mislukt: onvoldoende geheugen" stand in the status bar, see the screenshots). Once the limit is
# lifted, Ctrl+S saves the change.
set -euo pipefail
bin=$1 probe=$2 shots=$3 make_model=$4
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

"$make_model" "$work/groot.pelladoc"
cp "$work/groot.pelladoc" "$work/origineel.pelladoc"
start_program "$work/groot.pelladoc"
wait_title "groot.pelladoc - Morvandel"
focus_window

key() {
  xdotool key --window "$wid" "$@"
  sleep 1
}
alive() {
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the program ended: $1"; }
}
title_is() {
  local title
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "$1" ] || fail "title is '$title' $2, not '$1'"
}

# An unsaved change: every node duplicated.
key ctrl+a
key ctrl+d
wait_title "groot.pelladoc (gewijzigd) - Morvandel"
sleep 1

held=$(awk '/^VmSize:/ { printf "%d\n", $2 * 1024 }' "/proc/$pid/status")
prlimit --pid "$pid" --as="$((held + 5 * 1024 * 1024)):unlimited"
key ctrl+s
alive "after Ctrl+S under the limit"
title_is "groot.pelladoc (gewijzigd) - Morvandel" "after Ctrl+S under the limit"
settled_screenshot "$shots/opslaan-onvoldoende-geheugen.png"
key ctrl+z
alive "after Ctrl+Z under the limit"
title_is "groot.pelladoc (gewijzigd) - Morvandel" "after Ctrl+Z under the limit"
settled_screenshot "$shots/ongedaan-maken-onvoldoende-geheugen.png"
key ctrl+a
key ctrl+d
alive "after Ctrl+D under the limit"
cmp -s "$work/groot.pelladoc" "$work/origineel.pelladoc" || fail "the file changed while no save could be made"

prlimit --pid "$pid" --as=unlimited
key ctrl+s
wait_title "groot.pelladoc - Morvandel"
cmp -s "$work/groot.pelladoc" "$work/origineel.pelladoc" && fail "the saved file does not hold the change"
close_program
echo "edit memory test passed"
