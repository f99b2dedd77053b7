#!/usr/bin/env bash
# Without a display the window cannot start: "Error: " and the reason on standard error, exit
# status 1.
set -uo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" 2>"$work/stderr" >/dev/null
status=$?
err=$(cat "$work/stderr")
[ "$status" -eq 1 ] || fail "exit status $status"
case "$err" in
  "Error: "?*) ;;
  *) fail "standard error is '$err'" ;;
esac
echo "start failure test passed: $err"
