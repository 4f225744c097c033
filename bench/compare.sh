#!/usr/bin/env bash
# Times scan-bench beside du -s, ncdu and gdu on one generated tree.
#
#   bench/compare.sh [TREE_DIR] [--runs N] [--no-cold] [--build DIR]
#
# TREE_DIR (default corvellian-bench-tree under the system temporary folder,
# $TMPDIR or /tmp; keep it outside the repository) gets a
# 1,000,000-file tree from gentree.py once; later runs reuse it. Warm runs
# come after one untimed run of each tool; rounds alternate the tools and the
# best of N rounds (default 3) counts.
# As root the cold runs drop the page cache before each run
# (sync; echo 3 > /proc/sys/vm/drop_caches). Peak memory is the child's
# maximum resident set size.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
tree="${TMPDIR:-/tmp}/corvellian-bench-tree"
runs=3
cold=1
build="$repo/build"
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --no-cold) cold=0; shift ;;
    --build) build=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) tree=$1; shift ;;
  esac
done
tree=${tree%/}

"$repo/scripts/install-deps" --bench
if [[ ! -x "$build/bench/scan-bench" ]]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target scan-bench >/dev/null

gentree="$repo/../shared/bench/gentree.py"
if [[ ! -f "$gentree" ]]; then
  echo "compare.sh: gentree.py not found at $gentree (the shared folder beside the project)" >&2
  exit 2
fi
# gentree writes the bottom of its deep chain last: its presence marks a finished tree.
bottom="$tree$(printf '/deep%d' $(seq 0 24))/bottom.txt"
if [[ ! -f "$bottom" ]]; then
  if [[ -e "$tree" ]]; then
    echo "$tree exists but is not a finished tree; remove it first" >&2
    exit 1
  fi
  echo "Generating 1,000,000 files in $tree (once)..."
  python3 "$gentree" "$tree" 1000000
fi

can_drop=0
if ((cold)) && [[ $(id -u) -eq 0 ]] && [[ -w /proc/sys/vm/drop_caches ]]; then
  can_drop=1
fi

threads=$(nproc)
python3 - "$tree" "$runs" "$can_drop" "$build/bench/scan-bench" "$threads" <<'PY'
import os, resource, subprocess, sys, time

tree, runs, can_drop, bench, threads = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1", sys.argv[4], sys.argv[5]
tools = [
    ("scan-bench", [bench, tree]),
    ("scan-bench -t1", [bench, tree, "--threads", "1"]),
    ("du -s", ["du", "-s", tree]),
    ("ncdu -o", ["ncdu", "-0", "-o", "/dev/null", tree]),
    ("gdu -n", ["gdu", "-n", "-p", tree]),
]

def drop():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")

def run(cmd):
    # Peak memory of this one child: wait4 gives its own rusage.
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        print(f"warning: {' '.join(cmd)} exited with {status}", file=sys.stderr)
    return wall, usage.ru_maxrss / 1024.0

# Rounds go through every tool in turn, so that a change of load on the
# machine touches all of them alike; the best round of each counts.
results = {name: {"warm": float("inf"), "rss": 0.0} for name, _ in tools}
for name, cmd in tools:
    run(cmd)  # warm the cache and the binary
for _ in range(runs):
    for name, cmd in tools:
        wall, rss = run(cmd)
        if wall < results[name]["warm"]:
            results[name]["warm"] = wall
        results[name]["rss"] = max(results[name]["rss"], rss)
if can_drop:
    for _ in range(max(1, runs - 1)):
        for name, cmd in tools:
            if name == "scan-bench -t1":
                continue
            drop()
            wall = run(cmd)[0]
            results[name]["cold"] = min(results[name].get("cold", float("inf")), wall)

print(f"tree {tree}, {threads} cores, best of {runs}")
print(f"{'tool':<16}{'warm s':>9}{'cold s':>9}{'peak MB':>10}")
for name, _ in tools:
    r = results[name]
    cold = f"{r['cold']:9.3f}" if "cold" in r else f"{'-':>9}"
    print(f"{name:<16}{r['warm']:9.3f}{cold}{r['rss']:10.1f}")

s, s1, du, gdu = (results[k] for k in ("scan-bench", "scan-bench -t1", "du -s", "gdu -n"))
def line(label, value, target):
    verdict = "ok" if value <= target else "MISSED"
    print(f"{label:<34}{value:6.2f}  (target <= {target:.2f}) {verdict}")
print()
line("warm scan-bench / gdu", s["warm"] / gdu["warm"], 0.5)
line("warm scan-bench / du", s["warm"] / du["warm"], 0.2)
line("warm scan-bench 1 thread / du", s1["warm"] / du["warm"], 1.0)
if "cold" in s:
    line("cold scan-bench / gdu", s["cold"] / gdu["cold"], 0.9)
print(f"{'scan-bench peak memory MB':<34}{s['rss']:6.1f}  (target <= 150) {'ok' if s['rss'] <= 150 else 'MISSED'}")
PY
