#!/usr/bin/env bash
# Runs a command in an X server of its own:  with_xvfb.sh command [argument ...]
# Xvfb picks a free display number itself and reports it once it accepts connections
# (-displayfd), so window tests can run side by side without racing for a number. The
# server takes connections only from clients holding its cookie (XAUTHORITY) and only
# through its local socket, and it does not reset when its last client leaves (-noreset): a
# reset refuses whoever connects meanwhile, such as a program starting while a test's
# xdotool polls for its window. The command's exit status is this script's; the server ends
# on every way out: the command's end, a signal to this script, or this script being
# killed outright (the server gets SIGTERM as its parent dies).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [argument ...]" >&2; exit 2; }

dir=$(mktemp -d)
server="" command_pid=""
cleanup() {
  if [ -n "$command_pid" ]; then kill -TERM "$command_pid" 2>/dev/null || true; fi
  if [ -n "$server" ]; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads the cookie from its file whatever display the entry names; clients get an
# entry for the display it picked.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$dir/auth
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"

mkfifo "$dir/display"
setpriv --pdeathsig TERM \
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
  3>"$dir/display" 2>"$dir/server.log" &
server=$!
number=""
read -r -t 30 number <"$dir/display" || true
if ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=:$number
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

# In the background, so a signal to this script is handled at once rather than after the
# command ends.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
