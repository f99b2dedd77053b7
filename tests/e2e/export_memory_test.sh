#!/usr/bin/env bash
# The real program over a model file of some 30 MB with an unsaved change, its address space
# then limited to a little more than it holds: Ctrl+J, whose JPG would need several hundred
# megabytes more, fails with "Exporteren mislukt: onvoldoende geheugen" in the status bar
# (the screenshot shows it) and the window stays, the change with it: undo, redo and Ctrl+S
# still work and the saved file holds the change.
set -euo pipefail
bin=$1 probe=$2 shots=$3 make_model=$4
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"
out=$work/uit
mkdir -p "$out"

"$make_model" "$work/groot.pelladoc"
cp "$work/groot.pelladoc" "$work/origineel.pelladoc"
start_program "$work/groot.pelladoc"
wait_title "groot.pelladoc - Morvandel"
focus_window

key() {
  xdotool key --window "$wid" "$@"
  sleep 0.5
}
# The address space the program holds now, in bytes.
address_space() {
  awk '/^VmSize:/ { printf "%d\n", $2 * 1024 }' "/proc/$pid/status"
}
alive() {
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the program ended: $1"; }
}

# An unsaved change that keeps the view shown: every node duplicated.
key ctrl+a
key ctrl+d
wait_title "groot.pelladoc (gewijzigd) - Morvandel"

# Without a limit, Ctrl+J asks for the path and writes the JPG: the picture is within the
# format's limits and the export folder is known from now on.
key ctrl+j
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+J"
type_save_path "$out/zonder-grens.jpg"
for _ in $(seq 1 600); do [ -s "$out/zonder-grens.jpg" ] && break; sleep 0.1; done
[ -s "$out/zonder-grens.jpg" ] || fail "the JPG without a limit was not written"
xdotool windowfocus --sync "$wid" || true
sleep 1

# A limit of what the program holds now and 300 MB: the JPG needs more than that beside the
# program, so it is made in a process of its own, which has room for it.
held=$(address_space)
limit=$((held + 300 * 1024 * 1024))
echo "address space held: $((held / 1048576)) MB, limit $((limit / 1048576)) MB"
prlimit --pid "$pid" --as="$limit:unlimited"
key ctrl+j
for _ in $(seq 1 600); do [ -s "$out/Breed.jpg" ] && break; alive "after Ctrl+J under the limit"; sleep 0.1; done
[ -s "$out/Breed.jpg" ] || fail "the JPG was not written under a limit of $((limit / 1048576)) MB"
head -c 3 "$out/Breed.jpg" | od -An -tx1 | grep -q 'ff d8 ff' || fail "Breed.jpg is no JPG"
rm "$out/Breed.jpg"

# A limit far below what the program holds: no memory for anything new. The export fails with
# the memory reason (the screenshot shows it) and nothing is written.
prlimit --pid "$pid" --as=$((600 * 1024 * 1024)):unlimited
key ctrl+j
sleep 3
alive "after Ctrl+J with no memory to spare"
settled_screenshot "$shots/export-onvoldoende-geheugen.png"
prlimit --pid "$pid" --as=unlimited
# Undo takes back the duplicates once the export is done (the key waits for its frame): the
# window answers and the history is whole.
key ctrl+z
wait_title "groot.pelladoc - Morvandel"
[ -e "$out/Breed.jpg" ] && fail "a JPG was written with no memory to spare"
key ctrl+y
wait_title "groot.pelladoc (gewijzigd) - Morvandel"

# The change is saved.
key ctrl+s
wait_title "groot.pelladoc - Morvandel"
cmp -s "$work/groot.pelladoc" "$work/origineel.pelladoc" && fail "the saved file does not hold the change"
alive "after saving"
close_program
echo "export memory test passed"
