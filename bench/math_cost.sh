#!/usr/bin/env bash
# What the game's own sine, cosine and arc tangent cost a frame of busy play: bench_gameplay_frame (the
# game's own math) and bench_gameplay_frame_libm (the same frames with the C library's functions) in
# turns, ROUNDS times each (default 5) in one run; prints each benchmark's median for both and the
# difference. Usage: bench/math_cost.sh [build dir] (the two programs built there).
set -euo pipefail
build=${1:-build}
rounds=${ROUNDS:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in $(seq "$rounds"); do
  for b in bench_gameplay_frame bench_gameplay_frame_libm; do
    # The game prints to standard output too: the figures go to a file of their own.
    "$build/bench/$b" --benchmark_out="$out/$b.$i.json" --benchmark_out_format=json --benchmark_min_time=0.5 \
      >/dev/null 2>&1
  done
done
python3 - "$out" "$rounds" <<'PY'
import json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
times = {}
for prog in ('bench_gameplay_frame', 'bench_gameplay_frame_libm'):
    for i in range(1, rounds + 1):
        for b in json.load(open('%s/%s.%d.json' % (out, prog, i)))['benchmarks']:
            times.setdefault(b['name'], {}).setdefault(prog, []).append(b['cpu_time'])
print('median CPU time per frame, %d rounds each, in turns (us): own math / C library / difference' % rounds)
for name, t in times.items():
    own = statistics.median(t['bench_gameplay_frame'])
    lib = statistics.median(t['bench_gameplay_frame_libm'])
    print('  %-28s %8.1f  %8.1f  %+6.1f (%+.1f%%)' % (name, own, lib, own - lib, 100.0 * (own - lib) / lib))
PY
