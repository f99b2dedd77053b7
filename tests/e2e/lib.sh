# Shared steps of the window tests: a private HOME and store, the program started in the
# background, its window found, and waiting for a title. Source it after setting `bin`.

fail() {
  echo "FAIL: $*" >&2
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
  for _ in $(seq 1 100); do
    title=$(xdotool getwindowname "$wid")
    [ "$title" = "$want" ] && return 0
    sleep 0.1
  done
  fail "title is '$title', not '$want'"
}
