#!/usr/bin/env bash
# The window "Modelvalidatie" over the program's own frame, with errors, warnings and tips
# shown: a screenshot for people to look at. The window then closes as a window manager closes
# it; the model is unchanged, so the program ends at once.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_program
wait_title "Naamloos - Morvandel"
sleep 1  # a few frames: the window settles its size
colours=$("$probe" screenshot "$wid" "$shots/modelvalidatie.png")
[ -s "$shots/modelvalidatie.png" ] || fail "no screenshot written"
[ "$colours" -gt 16 ] || fail "the screenshot holds only $colours colours"

"$probe" close "$wid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 30 s of the close request"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
echo "validation window test passed"
