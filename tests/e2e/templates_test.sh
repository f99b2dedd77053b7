#!/usr/bin/env bash
# The real program with view templates: a view made from each built-in template (the first
# through the menu, the others through the Views pane's "Uit sjabloon…"), the Migratie view kept
# as a template of the user's own, the program started again and a view made from that template,
# and then the template deleted. Ctrl+S writes the model after each round and the settings are
# written when the program ends, so the files show every state.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

view=a0000000-0000-4000-8000-000000000001
file=$work/sjablonen.pelladoc
cat >"$file" <<MODEL
{"format":"pellatorn-designer","version":2}
{"type":"model","name":"Sjablonen"}
{"type":"view","id":"$view","name":"Standaardview","notation":"ArchiMate"}
MODEL

click_at() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.6
}
key() {
  xdotool key --window "$wid" "$@"
  sleep 0.6
}
start() {
  start_program "$file"
  wait_title "sjablonen.pelladoc - Morvandel"
  sleep 1
  xdotool windowfocus --sync "$wid" || true
}
# Positions in the 1200 x 800 window: the menu "Bestand" and its two template items, the
# Views pane's button, the template list's entries (17 apart), "Maken", "Bewaren".
open_file_menu() { click_at 120 10; }
from_template_button() { click_at 48 545; }
entry() { click_at 360 $((238 + 17 * $1)); }
own_entry() { click_at 360 378; }
make_view() { click_at 784 592; }
settings() { cat "$XDG_DATA_HOME/morvandel/instellingen-v2" 2>/dev/null || true; }

start
open_file_menu
click_at 150 110
"$probe" screenshot "$wid" "$shots/sjabloon-leeg.png" >/dev/null || true
entry 1
"$probe" screenshot "$wid" "$shots/sjabloon-gelaagd.png" >/dev/null || true
make_view
for i in 2 3 4 5 6; do
  from_template_button
  entry "$i"
  make_view
done
"$probe" screenshot "$wid" "$shots/sjabloon-migratie-view.png" >/dev/null || true
key ctrl+s
wait_title "sjablonen.pelladoc - Morvandel"
for name in "Gelaagd overzicht" "Bedrijfsproces" "Applicatie-integratie" "Motivatie" "Capabilities" "Migratie" \
            "Integratieplatform" "Deelcapability 3" "Gewenste situatie"; do
  grep -q "\"name\":\"$name\"" "$file" || fail "no '$name' in the model: $(cat "$file")"
done

# The current view is "Migratie": keep it as a template.
open_file_menu
click_at 155 127
xdotool type --delay 30 "Mijn migratie"
sleep 0.5
"$probe" screenshot "$wid" "$shots/sjabloon-bewaren.png" >/dev/null || true
click_at 702 497
quit_program
settings | grep -q '"Mijn migratie"' || fail "the template was not stored: $(settings)"

# Started again: the template is there and makes a view.
start
from_template_button
own_entry
"$probe" screenshot "$wid" "$shots/sjabloon-eigen.png" >/dev/null || true
make_view
key ctrl+s
wait_title "sjablonen.pelladoc - Morvandel"
grep -q '"name":"Mijn migratie"' "$file" || fail "no view from the own template: $(cat "$file")"
[ "$(grep -c '"name":"Huidige situatie"' "$file")" -eq 2 ] || fail "the own template made no new elements"

# Deleted from the dialog; nothing is made.
from_template_button
own_entry
"$probe" screenshot "$wid" "$shots/sjabloon-eigen-verwijderen.png" >/dev/null || true
click_at 611 510
"$probe" screenshot "$wid" "$shots/sjabloon-verwijderd.png" >/dev/null || true
click_at 844 592
quit_program
settings | grep -q '"Mijn migratie"' && fail "the template is still stored: $(settings)"
echo "templates test passed"
