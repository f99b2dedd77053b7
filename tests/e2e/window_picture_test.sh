#!/usr/bin/env bash
# A program that runs the application with a window already open over a small model (the
# validation window, the impact analysis): a screenshot of it for people to look at. The window
# then closes as a window manager closes it; the model is unchanged, so the program ends at once.
# Arguments: the program, the X11 probe, the screenshot folder, the picture's file name and
# any arguments of the program.
set -euo pipefail
bin=$1 probe=$2 shots=$3 picture=$4
shift 4
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program "$@"
wait_title "Naamloos - Morvandel"
sleep 1  # a few frames: the window settles its size
colours=$("$probe" screenshot "$wid" "$shots/$picture")
[ -s "$shots/$picture" ] || fail "no screenshot written"
[ "$colours" -gt 16 ] || fail "the screenshot holds only $colours colours"

close_program
echo "picture in $shots/$picture"
