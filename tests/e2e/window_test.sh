#!/usr/bin/env bash
# Starts the built program in the X server of xvfb-run, waits for its window, checks title,
# size and X11 class, saves a screenshot, closes the window the way a window manager does and
# checks the exit status, the settings written at exit and the move of the former storage
# folder. The program is started with a model file that does not exist, so the screenshot
# shows the read error in the status bar.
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
mkdir -p "$HOME" "$XDG_DATA_HOME/pellatorndesigner"
echo kept > "$XDG_DATA_HOME/pellatorndesigner/marker"

# In a sanitizer build, leaks are not checked here: the OpenGL driver, unloaded when the window
# library ends, leaves blocks that can no longer be attributed. The unit tests check leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$bin" "$work/ontbreekt.pelladoc" >"$work/stdout" 2>"$work/stderr" &
pid=$!

wid=""
for _ in $(seq 1 300); do
  wid=$(xdotool search --class '^morvandel$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the program ended before its window appeared"; }
  sleep 0.1
done
[ -n "$wid" ] || fail "no window of class morvandel within 30 s"

title=$(xdotool getwindowname "$wid")
[ "$title" = "Morvandel" ] || fail "title is '$title'"
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "morvandel", "morvandel"' ] || fail "class is '$class'"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "1200x800" ] || fail "inner size is '$geometry'"

# The former folder was moved before the window opened.
[ -f "$XDG_DATA_HOME/morvandel/marker" ] || fail "the former storage folder was not moved"
[ ! -e "$XDG_DATA_HOME/pellatorndesigner" ] || fail "the former storage folder is still there"

# Frames are drawn once the window is mapped; wait for more than one colour.
colours=0
for _ in $(seq 1 100); do
  colours=$("$probe" screenshot "$wid" "$shots/start.png" 2>/dev/null || echo 0)
  [ "$colours" -gt 1 ] && break
  sleep 0.1
done
[ "$colours" -gt 1 ] || fail "the window shows one colour only"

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

[ -s "$XDG_DATA_HOME/morvandel/instellingen-v2" ] || fail "no settings written at exit"
[ -s "$XDG_DATA_HOME/morvandel/imgui.ini" ] || fail "no GUI memory written at exit"
echo "window test passed; screenshot in $shots/start.png"
