#!/usr/bin/env bash
# The program started under a limit of the address space below what it takes to start: it
# ends with "Morvandel kan niet starten: onvoldoende geheugen" as the last line on standard
# error and exit status 1, never by a signal, whichever step of the start runs out first: the
# window system's libraries (a failed OpenGL context, or a crash inside the software renderer,
# which does not check all its allocations), the font atlas (ImGui does not check its own), the
# first snapshot or the first frame. Under Xvfb the software renderer alone maps some 300 MB,
# and with fewer of its threads than processors the program shows its window from some 450 MB
# on; the limits lie below that.
set -uo pipefail
bin=$1
source "$(dirname "$0")/lib.sh"

mib=$((1024 * 1024))
for limit_mb in 160 220 280 310 340; do
  prlimit --as=$((limit_mb * mib)) "$bin" >/dev/null 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1 || true)
    fail "still running after 60 s under a limit of $limit_mb MB${window:+ (its window stands)}"
  fi
  wait "$pid"
  status=$?
  pid=""
  last=$(tail -n 1 "$work/stderr")
  echo "limit $limit_mb MB: status $status, '$last'"
  [ "$status" -eq 1 ] || { cat "$work/stderr" >&2; fail "exit status $status under a limit of $limit_mb MB"; }
  [ "$last" = "Morvandel kan niet starten: onvoldoende geheugen" ] ||
    { cat "$work/stderr" >&2; fail "no memory line under a limit of $limit_mb MB"; }
done
echo "start memory test passed"
