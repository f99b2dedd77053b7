#!/usr/bin/env bash
# Without a display the window cannot start: "Error: " and the reason on standard error, exit
# status 1.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME=$work XDG_DATA_HOME=$work/data env -u DISPLAY -u WAYLAND_DISPLAY "$bin" 2>"$work/stderr" >/dev/null
status=$?
err=$(cat "$work/stderr")
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status" >&2; exit 1; }
case "$err" in
  "Error: "?*) ;;
  *) echo "FAIL: standard error is '$err'" >&2; exit 1 ;;
esac
echo "start failure test passed: $err"
