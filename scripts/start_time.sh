#!/usr/bin/env bash
# The time from starting the program to the title of its empty window, several runs, in a
# virtual X server of its own: bash scripts/start_time.sh [program] [runs]
# Each run starts the program with a fresh store, polls the window title every 5 ms and ends
# the program once the title is "Naamloos - Morvandel"; it prints the seconds of every run and
# the processor time the program had used by then.
set -euo pipefail
bin=$(realpath "${1:-build/release/morvandel}")
runs=${2:-7}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$bin" "$runs"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in $(seq 1 "$runs"); do
  rm -rf "$work/data"
  mkdir -p "$work/data"
  start=$(date +%s%N)
  XDG_DATA_HOME=$work/data GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$bin" >/dev/null 2>&1 &
  pid=$!
  while :; do
    wid=$(xdotool search --name '^Naamloos - Morvandel$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  # The processor time the program has used by then (user and system, in clock ticks).
  ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v ns=$((end - start)) -v run="$run" -v ticks="$ticks" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "run %d: %.3f s to the title, %.2f s of processor time\n", run, ns / 1e9, ticks / hz }'
done
