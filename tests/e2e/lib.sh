# Shared steps of the window tests: a private HOME and store, the program started in the
# background, its window found, and waiting for a title. Source it after setting `bin`.

# Also ends a started program: a failure inside a command substitution leaves only its subshell,
# where the EXIT trap does not run.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${pid:-}" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  exit 1
}

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_DATA_HOME"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Starts the program with the given arguments and sets `pid` and `wid` (its window).
start_program() {
  "$bin" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  wid=""
  for _ in $(seq 1 300); do
    wid=$(xdotool search --class '^morvandel$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the program ended before its window appeared"; }
    sleep 0.1
  done
  fail "no window within 30 s"
}

wait_title() {
  local want=$1 title=""
  for _ in $(seq 1 300); do
    title=$(xdotool getwindowname "$wid")
    [ "$title" = "$want" ] && return 0
    sleep 0.1
  done
  fail "title is '$title', not '$want'"
}

# Gives the window a moment to draw its first frames and the keyboard focus.
focus_window() {
  sleep 1
  xdotool windowfocus --sync "$wid" || true
}

# Clicks at a point of the window. The pointer rests there for a few frames before the press,
# so ImGui sees it hover.
click_at() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

# Waits for the mapped dialog window titled `$1`, waits until it has filled its widgets (its
# picture holds still), focuses it and sets `dialog`. `$2`: a text to fail with when it does
# not come.
wait_dialog() {
  local title=$1 what=${2:-"no dialog '$1' within 30 s"}
  dialog=""
  for _ in $(seq 1 300); do
    dialog=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "$what"
  for _ in $(seq 1 300); do
    xwininfo -id "$dialog" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
  done
  # The chooser fills its widgets and lists the folder after mapping; on a busy machine that
  # takes seconds. A blinking cursor changes the picture only every half second or so.
  local before=$work/dialog-before.png after=$work/dialog-after.png colours
  "$probe" screenshot "$dialog" "$before" >/dev/null 2>&1 || true
  for _ in $(seq 1 100); do
    sleep 0.3
    colours=$("$probe" screenshot "$dialog" "$after" 2>/dev/null || echo 0)
    [ "$colours" -gt 1 ] && cmp -s "$before" "$after" && break
    mv "$after" "$before" 2>/dev/null || true
  done
  xdotool windowfocus --sync "$dialog"
}

# Types a path into the focused GTK save dialog's name field and confirms it.
type_save_path() {
  xdotool key ctrl+l
  sleep 0.3
  xdotool key ctrl+a
  sleep 0.3
  xdotool type --delay 20 "$1"
  sleep 0.3
  xdotool key Return
}

# Waits for the program to end (after `$1`, the request that should end it) and checks its
# exit status 0.
wait_exit() {
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end within 30 s of $1"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
}

# Ctrl+Q in the program's window; it must end at once with status 0.
quit_program() {
  xdotool windowfocus --sync "$wid" || true
  sleep 0.3
  xdotool key --window "$wid" ctrl+q
  wait_exit "Ctrl+Q"
}

# The window manager's close request; the program must end with status 0.
close_program() {
  "$probe" close "$wid" || fail "could not send the close request"
  wait_exit "the close request"
}

# Saves a screenshot of the window to `$1` once it shows more than one colour.
settled_screenshot() {
  local colours=0
  for _ in $(seq 1 300); do
    colours=$("$probe" screenshot "$wid" "$1" 2>/dev/null || echo 0)
    [ "$colours" -gt 1 ] && return 0
    sleep 0.1
  done
  fail "the window shows one colour only"
}

# Starts the program on a new model and waits until its empty window has the focus.
start_new_window() {
  start_program
  wait_title "Naamloos - Morvandel"
  focus_window
}
