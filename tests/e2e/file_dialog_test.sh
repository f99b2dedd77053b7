#!/usr/bin/env bash
# The GTK file dialogs in a real X server: Escape cancels; a typed path and Enter choose it.
set -euo pipefail
dialogs=$1 probe=$2
source "$(dirname "$0")/lib.sh"
# lib.sh gives each test its own HOME; the dialogs start there.
mkdir -p "$work/modellen"
echo "{}" > "$work/modellen/bestaand.pelladoc"

# run_dialog <title> <keys...> -- <probe arguments...>: starts the dialog probe, waits for the
# dialog, sends the keys (a word starting with "type:" is typed as text) and prints the probe's
# answer.
run_dialog() {
  local title=$1; shift
  local keys=()
  while [ "$1" != "--" ]; do keys+=("$1"); shift; done
  shift
  "$dialogs" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_dialog "$title" "no dialog '$title' within 30 s"
  for k in "${keys[@]}"; do
    case "$k" in
      type:*) xdotool type --delay 20 "${k#type:}" ;;
      *) xdotool key "$k" ;;
    esac
    sleep 0.3
  done
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the dialog '$title' did not close after: ${keys[*]}"
  wait "$pid" || fail "the probe failed"
  pid=""
  cat "$work/out"
}

out=$(run_dialog Openen Escape -- open)
[ "$out" = "cancelled" ] || fail "Escape in the open dialog gave '$out'"

# Ctrl+L opens the location field; typing "/" would open it too but lose the next key.
out=$(run_dialog Openen ctrl+l "type:$work/modellen/bestaand.pelladoc" Return -- open)
[ "$out" = "chosen $work/modellen/bestaand.pelladoc" ] || fail "the open dialog gave '$out'"

out=$(run_dialog Opslaan ctrl+a "type:$work/modellen/nieuw.pelladoc" Return -- save "Nieuwe repository.pelladoc")
[ "$out" = "chosen $work/modellen/nieuw.pelladoc" ] || fail "the save dialog gave '$out'"

out=$(run_dialog "Map kiezen" Escape -- folder)
[ "$out" = "cancelled" ] || fail "Escape in the folder dialog gave '$out'"
echo "file dialog test passed"
