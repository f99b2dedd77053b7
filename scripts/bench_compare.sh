#!/usr/bin/env bash
# Compares the benchmarks of two commits side by side on this machine.
#
#   bash scripts/bench_compare.sh BASE [HEAD]
#
# Builds the benchmark programs of BASE and HEAD (default: the commit checked out) in build
# folders of their own (build/bench-compare/<commit>/), runs every program RUNS times a side
# (default 5), alternating base, head, head, base, …, and prints per benchmark the median real
# time of each side and their ratio head/base; a ratio above 1.2 is flagged. The machine's load
# is printed before and after. Run it on a quiet machine; it is read by a person, never by CI.
#
# Environment:
#   RUNS=N            runs per side (default 5)
#   PROGRAMS="a b"    only these benchmark programs (default: every program both commits have)
#   FILTER=REGEX      passed to each program as --benchmark_filter
#   JOBS=N            build jobs (default: nproc)
#   CPUS=N            run each program pinned to the first N processors it may use (taskset),
#                     so that it sees N processors; CPUS=1 shows what a frame costs without
#                     helper threads
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: bash scripts/bench_compare.sh BASE [HEAD]" >&2
  exit 2
fi
base=$(git rev-parse --verify "$1^{commit}")
head=$(git rev-parse --verify "${2:-HEAD}^{commit}")
runs=${RUNS:-5}
jobs=${JOBS:-$(nproc)}
work="$root/build/bench-compare"
mkdir -p "$work"

# Builds the benchmark programs of one commit; prints the folder holding them.
build_side() {
  local commit=$1 short tree out
  short=$(git rev-parse --short=12 "$commit")
  tree="$work/$short/src"
  out="$work/$short/build"
  if [ ! -d "$tree" ]; then
    git worktree add --detach "$tree" "$commit" >&2
  fi
  # Commits before Dear ImGui was kept in third_party/ built against Debian's package of it.
  if [ ! -d "$tree/third_party/imgui" ] && ! dpkg-query -W -f='${Status}' libimgui-dev 2>/dev/null | grep -q 'ok installed'; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y libimgui-dev >&2
  fi
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$tree" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANDEL_BENCH=ON "${launcher[@]}" >/dev/null
  local names=()
  local f
  for f in "$tree"/bench/*_bench.cpp "$tree"/bench/gui/*_bench.cpp; do
    [ -f "$f" ] && names+=("$(basename "$f" .cpp)")
  done
  cmake --build "$out" -j "$jobs" --target "${names[@]}" >&2
  echo "$out"
}

echo "== building $(git rev-parse --short=12 "$base") (base)" >&2
base_dir=$(build_side "$base")
echo "== building $(git rev-parse --short=12 "$head") (head)" >&2
head_dir=$(build_side "$head")

find_program() { find "$1" -type f -name "$2" -perm -u+x | head -n 1; }

programs=()
if [ -n "${PROGRAMS:-}" ]; then
  read -r -a programs <<<"$PROGRAMS"
else
  while IFS= read -r p; do programs+=("$p"); done < <(
    comm -12 \
      <(find "$base_dir" -type f -perm -u+x -name '*_bench' -printf '%f\n' | sort -u) \
      <(find "$head_dir" -type f -perm -u+x -name '*_bench' -printf '%f\n' | sort -u))
fi
[ ${#programs[@]} -gt 0 ] || { echo "no benchmark programs to compare" >&2; exit 1; }

results="$work/results-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$results"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
filter_args=()
[ -n "${FILTER:-}" ] && filter_args=("--benchmark_filter=$FILTER")
pin=()
if [ -n "${CPUS:-}" ]; then
  cpus=$(python3 -c 'import os, sys; print(",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:int(sys.argv[1])]))' "$CPUS")
  pin=(taskset -c "$cpus")
fi

run_one() {  # side program index
  local side=$1 program=$2 i=$3 dir bin
  [ "$side" = base ] && dir=$base_dir || dir=$head_dir
  bin=$(find_program "$dir" "$program")
  [ -n "$bin" ] || { echo "missing $program in $side" >&2; return 1; }
  "${pin[@]}" "$bin" "${filter_args[@]}" --benchmark_format=json \
    --benchmark_out="$results/$program.$side.$i.json" --benchmark_out_format=json >/dev/null
}

for program in "${programs[@]}"; do
  echo "== $program" >&2
  # base, head, head, base, base, head, … so that neither side always runs first.
  for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
      run_one base "$program" "$i"; run_one head "$program" "$i"
    else
      run_one head "$program" "$i"; run_one base "$program" "$i"
    fi
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "base $(git rev-parse --short=12 "$base")  head $(git rev-parse --short=12 "$head")  runs $runs a side  $(nproc) processors${CPUS:+, each run pinned to $CPUS}"
echo "load average before: $load_before  after: $load_after"
python3 - "$results" <<'PY'
import json, os, statistics, sys
from collections import defaultdict

folder = sys.argv[1]
times = defaultdict(lambda: {"base": [], "head": []})
order = []
for name in sorted(os.listdir(folder)):
    program, side, _, _ = name.rsplit(".", 3)
    with open(os.path.join(folder, name)) as f:
        data = json.load(f)
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or "error_occurred" in b:
            continue
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        key = (program, b["name"])
        if key not in times:
            order.append(key)
        times[key][side].append(b["real_time"] * unit)

def fmt(ms):
    if ms >= 1000: return f"{ms / 1000:.3g} s"
    if ms >= 1: return f"{ms:.3g} ms"
    if ms >= 0.001: return f"{ms * 1000:.3g} us"
    return f"{ms * 1e6:.3g} ns"

rows, flagged, ratios = [], 0, []
for key in order:
    t = times[key]
    if not t["base"] or not t["head"]:
        rows.append((key[0], key[1], fmt(statistics.median(t["base"])) if t["base"] else "-",
                     fmt(statistics.median(t["head"])) if t["head"] else "-", "only one side", ""))
        continue
    b, h = statistics.median(t["base"]), statistics.median(t["head"])
    ratio = h / b if b > 0 else float("inf")
    ratios.append(ratio)
    flag = "SLOWER" if ratio > 1.2 else ""
    flagged += bool(flag)
    rows.append((key[0], key[1], fmt(b), fmt(h), f"{ratio:.2f}", flag))

head = ("program", "benchmark", "base median", "head median", "head/base", "")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(6)]
for r in [head] + rows:
    print("  ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)).rstrip())
if ratios:
    gm = 1.0
    for r in ratios: gm *= r
    gm **= 1 / len(ratios)
    print(f"{len(ratios)} benchmarks compared, geometric mean of ratios {gm:.3f}, {flagged} above 1.2")
PY
