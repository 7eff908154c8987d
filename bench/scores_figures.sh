#!/usr/bin/env bash
# Figures of the score server, measured in one run on this machine:
# - verification speed: seconds of play a headless replay goes through per second of CPU (its user and
#   system time), for a whole journal (the process's start counted) and per second of play beyond the
#   start (a short and a long journal compared); REPLAYS replays of each (default 9), medians;
# - uploads verified per second, SQLite and PostgreSQL: one server with a worker per core, UPLOADS
#   (default 40) clients 8 at a time, each uploading its own copy of the short journal (tests/e2e's load);
#   from the first upload's arrival to the last verdict, as the database times them;
# - the server's own peak resident memory (VmHWM of its process, not its replay children) under that load;
# - a journal's size per minute of busy play (firing and weaving), raw and gzipped as a client uploads it:
#   the bytes the long journal has beyond the short one, over the frames it has beyond it.
# Two runs are played with the real game under a private Xvfb: 6 s and LONG_SECONDS (default 36) of play.
# Usage: bench/scores_figures.sh [build dir] (needs vextrallis and vextrallis-scores built there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BUILD=$(cd "${1:-build}" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/scores_lib.sh"
replays=${REPLAYS:-9}
uploads=${UPLOADS:-40}
long_seconds=${LONG_SECONDS:-36}
cores=$(nproc)

start_x
new_case
printf '[general]\ndrivers=null\n' > "$CASE_DIR/alsoft.conf"

token=$(new_token)
RUN_SECONDS=6 record_run "$CASE_DIR/short.journal" "$token"
RUN_SECONDS=$long_seconds record_run "$CASE_DIR/long.journal" "$token"

# Replays the journals given headless in turns, REPLAYS times each, each in a fresh folder; prints for
# each its frames and the median CPU seconds (user + system, from getrusage of the children: finer than
# time(1)'s hundredths).
replay_cpu() {
  python3 - "$GAME" "$CASE_DIR" "$replays" "$@" <<'PY'
import os, resource, shutil, statistics, subprocess, sys
game, root, n, journals = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
env = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
cpu = {j: [] for j in journals}
frames = {}
for i in range(n):
    for j in journals:
        folder = os.path.join(root, 'replay')
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        report = os.path.join(folder, 'report')
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        run = subprocess.run([game], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(env, VX_REPLAY=j, VX_HEADLESS='1', VX_REPLAY_REPORT=report))
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run.returncode != 0:
            sys.exit('%s does not replay (status %d)' % (j, run.returncode))
        cpu[j].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        frames[j] = next(int(l.split()[1]) for l in open(report) if l.startswith('frames '))
print(' '.join('%d %.4f' % (frames[j], statistics.median(cpu[j])) for j in journals))
PY
}
# (Each step writes its figures to a file: a failure inside a $(...) would not stop the script.)
replay_cpu "$CASE_DIR/short.journal" "$CASE_DIR/long.journal" > "$CASE_DIR/replay.fig"
read -r short_frames short_cpu long_frames long_cpu < "$CASE_DIR/replay.fig"

# The load on a server with the database $1; prints the uploads verified per second and the server's peak
# resident memory in MB.
load_figures() {
  local db=$1 tag=$2 rate
  start_scores_server "$CASE_DIR/$tag.txt" --db "$db" --workers "$cores" --scratch "$CASE_DIR"
  scores_load load "$CASE_DIR/short.journal" "$token" "$SERVER_URL" "$uploads" 8 "$tag" "$CASE_DIR/$tag.out" >/dev/null
  scores_load wait "$CASE_DIR/$tag.out" "$SERVER_URL" 300 > "$CASE_DIR/$tag.verdicts" || fail "verifications still queued"
  [ "$(grep -c ' verified ' "$CASE_DIR/$tag.verdicts")" = "$uploads" ] || fail "not every upload was verified ($tag)"
  rate=$(db_query "$db" "SELECT COUNT(*), MAX(verified_at) - MIN(received_at) FROM submissions" | tr '|' ' ' |
    awk '{ printf "%.2f %.1f", $1 / $2, $2 }')
  echo "$rate $(awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$SERVER_PID/status")"
  stop_scores_server "$SERVER_PID"
}
load_figures "sqlite:$CASE_DIR/figures.db" s > "$CASE_DIR/sqlite.fig"
read -r sqlite_rate sqlite_seconds sqlite_mb < "$CASE_DIR/sqlite.fig"

pg_dir=$(mktemp -d /tmp/vx-pg.XXXXXX)
stop_pg() { sh "$here/../tests/server/start_pg_cluster.sh" --stop "$pg_dir" 2>/dev/null || true; rm -rf "$pg_dir"; }
trap 'cleanup_extra; stop_pg; cleanup' EXIT
pg_url=$(cd / && sh "$here/../tests/server/start_pg_cluster.sh" "$pg_dir" --owner $$)
load_figures "$pg_url" p > "$CASE_DIR/pg.fig"
read -r pg_rate pg_seconds pg_mb < "$CASE_DIR/pg.fig"

raw_short=$(stat -c %s "$CASE_DIR/short.journal")
raw_long=$(stat -c %s "$CASE_DIR/long.journal")
gz_short=$(gzip -c "$CASE_DIR/short.journal" | wc -c)
gz_long=$(gzip -c "$CASE_DIR/long.journal" | wc -c)

awk -v sf="$short_frames" -v sc="$short_cpu" -v lf="$long_frames" -v lc="$long_cpu" \
    -v rs="$raw_short" -v rl="$raw_long" -v gs="$gz_short" -v gl="$gz_long" -v n="$replays" \
    -v sr="$sqlite_rate" -v ss="$sqlite_seconds" -v sm="$sqlite_mb" \
    -v pr="$pg_rate" -v ps="$pg_seconds" -v pm="$pg_mb" -v u="$uploads" -v c="$cores" 'BEGIN {
  printf "verification speed (median of %d replays, user + system CPU):\n", n
  printf "  short journal: %d frames (%.1f s of game clock) in %.3f s CPU: %.0fx\n", sf, sf / 60, sc, sf / 60 / sc
  printf "  long journal:  %d frames (%.1f s of game clock) in %.3f s CPU: %.0fx\n", lf, lf / 60, lc, lf / 60 / lc
  if (lc > sc) printf "  beyond the start: %.1f s of play in %.3f s CPU: %.0fx\n", (lf - sf) / 60, lc - sc, (lf - sf) / 60 / (lc - sc)
  printf "uploads verified per second (%d uploads, 8 clients at a time, one server with %d workers, %d cores):\n", u, c, c
  printf "  SQLite:     %.2f per second (%.1f s)\n", sr, ss
  printf "  PostgreSQL: %.2f per second (%.1f s)\n", pr, ps
  printf "server peak resident memory under the load (VmHWM): SQLite %.1f MB, PostgreSQL %.1f MB\n", sm, pm
  printf "journal size:\n"
  printf "  short: %d frames, %d bytes raw, %d gzip\n", sf, rs, gs
  printf "  long:  %d frames, %d bytes raw, %d gzip\n", lf, rl, gl
  printf "  per minute of the long session: %.1f KB raw, %.1f KB gzip\n", rl / (lf / 3600) / 1000, gl / (lf / 3600) / 1000
  printf "  per minute of busy play (beyond the short one): %.1f KB raw, %.1f KB gzip\n", \
    (rl - rs) / ((lf - sf) / 3600) / 1000, (gl - gs) / ((lf - sf) / 3600) / 1000
}'
