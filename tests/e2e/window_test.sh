#!/usr/bin/env bash
# Starts the built program in an X server of its own (with_xvfb.sh), waits for its window,
# checks title, size and X11 class, saves a screenshot, closes the window the way a window
# manager does and checks the exit status, the settings written at exit and the move of the
# former storage folder. The program is started with a model file that does not exist, so the
# screenshot shows the read error in the status bar.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

mkdir -p "$XDG_DATA_HOME/pellatorndesigner"
echo kept > "$XDG_DATA_HOME/pellatorndesigner/marker"

start_program "$work/ontbreekt.pelladoc"

# The window opens titled "Morvandel"; the first frame names the new, unsaved model.
wait_title "Naamloos - Morvandel"
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "morvandel", "morvandel"' ] || fail "class is '$class'"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "1200x800" ] || fail "inner size is '$geometry'"

# The former folder was moved before the window opened.
[ -f "$XDG_DATA_HOME/morvandel/marker" ] || fail "the former storage folder was not moved"
[ ! -e "$XDG_DATA_HOME/pellatorndesigner" ] || fail "the former storage folder is still there"

# Frames are drawn once the window is mapped.
settled_screenshot "$shots/start.png"

close_program
[ -s "$XDG_DATA_HOME/morvandel/instellingen-v2" ] || fail "no settings written at exit"
[ -s "$XDG_DATA_HOME/morvandel/imgui.ini" ] || fail "no GUI memory written at exit"
echo "window test passed; screenshot in $shots/start.png"
