#!/usr/bin/env bash
# The modal impact analysis over the program's own frame: a screenshot for people to look at.
# The window then closes as a window manager closes it; the model is unchanged, so the program
# ends at once.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program
wait_title "Naamloos - Morvandel"
sleep 1  # a few frames: the window settles its size
colours=$("$probe" screenshot "$wid" "$shots/impactanalyse.png")
[ -s "$shots/impactanalyse.png" ] || fail "no screenshot written"
[ "$colours" -gt 16 ] || fail "the screenshot holds only $colours colours"

close_program
echo "impact window test passed"
