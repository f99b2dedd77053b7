#!/usr/bin/env bash
# Starts the built program with a fresh per-user folder in the X server of xvfb-run and saves a
# picture of the default pane layout for people to look at; then drags the Tekencanvas tab to
# the left edge (a picture while the edges show), closes the window and checks that the stored
# layout has the canvas along the left edge.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/data GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_DATA_HOME"

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" >"$work/stdout" 2>"$work/stderr" &
pid=$!

wid=""
for _ in $(seq 1 300); do
  wid=$(xdotool search --class '^morvandel$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the program ended before its window appeared"; }
  sleep 0.1
done
[ -n "$wid" ] || fail "no window of class morvandel within 30 s"

title=""
for _ in $(seq 1 100); do
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "Naamloos - Morvandel" ] && break
  sleep 0.1
done
[ "$title" = "Naamloos - Morvandel" ] || fail "title is '$title'"

# A few frames after the title, so the tab bars have settled.
sleep 0.5
colours=$("$probe" screenshot "$wid" "$shots/dock-standaard.png") || fail "no screenshot"
[ "$colours" -gt 1 ] || fail "the window shows one colour only"

# The Tekencanvas tab sits at the top left of the canvas leaf, right of the left column, below
# the menu bar (19 high) and the notation bar (35 high). The pointer rests on it for a few
# frames before the press: ImGui gives a tab the press only when no other item was hovered in
# the frame before (the canvas lies under the starting pointer).
xdotool mousemove --window "$wid" 250 64
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" 150 300
sleep 0.2
xdotool mousemove --window "$wid" 10 300
sleep 0.5
"$probe" screenshot "$wid" "$shots/dock-slepen.png" >/dev/null || fail "no screenshot while dragging"
xdotool mouseup 1
sleep 0.5
"$probe" screenshot "$wid" "$shots/dock-links.png" >/dev/null || fail "no screenshot after the drag"

"$probe" close "$wid" || fail "could not send the close request"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 30 s of the close request"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
settings=$XDG_DATA_HOME/morvandel/instellingen-v2
grep -q '"surfaces":\[{"Split":{"direction":"Horizontal","fraction":0.7,"first":{"Leaf":{"tabs":\["Canvas"\]' "$settings" ||
  fail "the stored layout does not have the canvas along the left edge: $(cat "$settings")"
echo "dock layout pictures in $shots/dock-standaard.png, dock-slepen.png and dock-links.png"
