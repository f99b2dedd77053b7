#!/usr/bin/env bash
# The real program over a model with a view of every notation: Ctrl+J without an export folder
# asks for a JPG path, then writes straight into that folder; the menu's "Exporteer view als"
# writes SVG, PNG, PDF and HTML through the save dialog, which proposes the view's name in the
# export folder; "Exporteer alle views als" PNG fills a chosen folder with subfolders like the
# view folders. Screenshots show the status texts.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"
out=$work/uit
mkdir -p "$out" "$work/alle"

# The pointer rests on a spot for a few frames before each press, so ImGui sees it hover.
hover() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.5
}
# File menu (105,9) -> a submenu entry at row y -> its item at row iy (the submenu opens at x 390).
menu_item() {
  hover 105 9
  xdotool click 1
  sleep 0.5
  hover 130 "$1"
  hover 440 "$1"
  hover 440 "$2"
  xdotool click 1
  sleep 0.5
}
# Wakes the idle window so it paints itself again after a dialog covered it, then saves it.
shot() {
  xdotool windowfocus --sync "$wid" || true
  for x in 600 620 640; do hover "$x" 700; done
  sleep 1
  "$probe" screenshot "$wid" "$shots/$1" >/dev/null || true
}
wait_file() {
  for _ in $(seq 1 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "no file $1"
}
starts_with() {  # file, expected first bytes (backslash escapes allowed)
  local n want got
  n=$(printf '%b' "$2" | wc -c)
  want=$(printf '%b' "$2" | od -An -tx1)
  got=$(head -c "$n" "$1" | od -An -tx1)
  [ "$n" -gt 0 ] && [ "$got" = "$want" ] || fail "$1 does not start as expected: $(head -c 16 "$1" | od -c | head -2)"
}

start_new_window

# Ctrl+J with no export folder: the JPG save dialog.
xdotool key --window "$wid" ctrl+j
wait_dialog Opslaan "no save dialog within 30 s of Ctrl+J"
type_save_path "$out/snel.jpg"
wait_file "$out/snel.jpg"
starts_with "$out/snel.jpg" '\xff\xd8\xff'
shot export-status-jpg.png

# Ctrl+J again: straight into that folder under the view's name, no dialog.
xdotool windowfocus --sync "$wid" || true
xdotool key --window "$wid" ctrl+j
wait_file "$out/Klantreis.jpg"
starts_with "$out/Klantreis.jpg" '\xff\xd8\xff'
xdotool search --name '^Opslaan$' >/dev/null 2>&1 && fail "Ctrl+J with an export folder opened a dialog"

# The save dialog of each format proposes "Klantreis.<ext>" in the export folder: Return takes it.
for pair in "png:147" "svg:181" "pdf:198" "html:215"; do
  ext=${pair%%:*} y=${pair##*:}
  menu_item 147 "$y"
  wait_dialog Opslaan "no save dialog for $ext"
  xdotool key Return
  wait_file "$out/Klantreis.$ext"
  xdotool windowfocus --sync "$wid" || true
done
starts_with "$out/Klantreis.png" '\x89PNG'
starts_with "$out/Klantreis.svg" '<svg xmlns="http://www.w3.org/2000/svg" '
starts_with "$out/Klantreis.pdf" '%PDF-'
starts_with "$out/Klantreis.html" '<!doctype html>\n'
shot export-status-view.png

# Every view as PNG into a chosen folder.
menu_item 181 181
wait_dialog "Map voor alle views als PNG-afbeelding" "no folder dialog for all views"
xdotool key ctrl+l
sleep 0.3
xdotool type --delay 20 "$work/alle/"
sleep 0.5
xdotool key Return
sleep 0.5
# Some GTK versions open the typed folder first; the button then chooses it.
if xdotool search --name '^Map voor alle views als PNG-afbeelding$' >/dev/null 2>&1; then
  xdotool key alt+k
fi
for f in Klantreis.png Aanvraagproces.png Gegevens.png Organisatie.png Beslissingen.png \
         "Klanten/Archief/Proces.png" "Klanten/Archief/Proces (2).png" "A - B/Gedeeld.png"; do
  wait_file "$work/alle/$f"
  starts_with "$work/alle/$f" '\x89PNG'
done
count=$(find "$work/alle" -type f | wc -l)
[ "$count" -eq 8 ] || fail "$count files instead of 8: $(find "$work/alle" -type f)"
[ -d "$work/alle/A " ] && fail "the folder 'A / B' was split"
shot export-status-all.png

close_program
echo "export views test passed"
