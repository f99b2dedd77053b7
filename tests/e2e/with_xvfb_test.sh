#!/usr/bin/env bash
# Three runs of with_xvfb.sh side by side: each command gets an X server of its own at
# 1600x1000 that refuses clients without the cookie and does not reset when its last client
# leaves (a reset refuses whoever connects meanwhile), the command's exit status comes through,
# and the server ends on each way out: the command ends, the wrapper is told to stop (SIGTERM),
# the wrapper is killed outright (SIGKILL).
set -euo pipefail
wrapper=$(cd "$(dirname "$0")" && pwd)/with_xvfb.sh
work=$(mktemp -d)
leftovers=()
cleanup() {
  local p
  for p in "${leftovers[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  sleep 0.5
  for p in "${leftovers[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Run by the wrapper: checks its server (a root property set by one client is still there for
# the next, which a reset would have cleared), writes "display server-pid own-pid" to $1 and waits
# (60 s at most) for the file $2, then ends with status $3.
probe='
  server=$(pgrep -x -P "$PPID" Xvfb)
  xdpyinfo | grep -Eq "dimensions: +1600x1000 pixels" || { echo "screen" >"$1"; exit 1; }
  xprop -root -f _WITH_XVFB_MARK 8s -set _WITH_XVFB_MARK kept
  xprop -root _WITH_XVFB_MARK | grep -q kept || { echo "reset" >"$1"; exit 1; }
  XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && { echo "open" >"$1"; exit 1; }
  echo "$DISPLAY $server $$" >"$1"
  for _ in $(seq 1 600); do [ -e "$2" ] && break; sleep 0.1; done
  exit "$3"'

declare -A wrapper_pid display server command
for run in ends stopped killed; do
  "$wrapper" bash -c "$probe" probe "$work/$run" "$work/go-$run" 3 &
  wrapper_pid[$run]=$!
  leftovers+=("$!")
done
for run in ends stopped killed; do
  for _ in $(seq 1 300); do [ -s "$work/$run" ] && break; sleep 0.1; done
  read -r display[$run] server[$run] command[$run] <"$work/$run" || true
  case ${display[$run]} in
    :*) ;;
    screen) fail "$run: the screen is not 1600x1000" ;;
    open) fail "$run: the server lets in a client without the cookie" ;;
    reset) fail "$run: the server reset when its last client left (a client connecting then is refused)" ;;
    *) fail "$run: the command did not run in an X server within 30 s" ;;
  esac
  [ -n "${server[$run]}" ] || fail "$run: no server process under the wrapper"
  leftovers+=("${server[$run]}" "${command[$run]}")
done
[ "${display[ends]}" != "${display[stopped]}" ] && [ "${display[ends]}" != "${display[killed]}" ] &&
  [ "${display[stopped]}" != "${display[killed]}" ] ||
  fail "two runs share a display: ${display[*]}"

# A zombie has ended too: it only waits for its parent to read its status.
gone() { ! kill -0 "$1" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }
wait_gone() {
  for _ in $(seq 1 100); do gone "$1" && return 0; sleep 0.1; done
  fail "$2"
}

touch "$work/go-ends"
status=0
wait "${wrapper_pid[ends]}" || status=$?
[ "$status" -eq 3 ] || fail "the wrapper ended with $status, not the command's 3"
wait_gone "${server[ends]}" "the server outlived the wrapper after its command ended"

kill -TERM "${wrapper_pid[stopped]}"
wait "${wrapper_pid[stopped]}" || true
wait_gone "${server[stopped]}" "the server outlived the wrapper stopped by SIGTERM"
wait_gone "${command[stopped]}" "the command outlived the wrapper stopped by SIGTERM"

kill -KILL "${wrapper_pid[killed]}"
wait "${wrapper_pid[killed]}" || true
wait_gone "${server[killed]}" "the server outlived the wrapper killed by SIGKILL"
echo "with_xvfb test passed: displays ${display[*]}"
