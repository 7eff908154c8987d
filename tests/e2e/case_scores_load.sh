# The score server under load, and killed in the middle of it. One run is recorded with the real game
# under Xvfb; every client of the load uploads its own copy of that journal, carrying its own session's
# token in place of the recorded one, so each copy replays to the same run. In every round each upload the
# server accepted (202) ends verified exactly once: verified in the database with one run, one stored
# verification in the servers' logs, and the Normal board holding exactly one run per accepted upload,
# each with the recorded score.
# - SQLite, 2 workers: LOAD_UPLOADS (default 40) clients, 8 at a time.
# - SQLite with a queue of 2: uploads faster than one worker verifies get 503 with Retry-After, and the
#   ones accepted are still all verified.
# - SQLite killed (SIGKILL) in the middle of a load and started again on the same database: the uploads
#   it held a lease on are verified after the restart, once their lease (3 s) runs out. Uploads sent
#   after the kill get no answer and are not counted; one the server stored but did not answer is.
# - PostgreSQL (a private cluster), two servers sharing the queue, one killed while verifications run:
#   the survivor takes over the killed one's leases.
# Prints the uploads verified per second of each round.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scores_lib.sh"
start_x
new_case

uploads=${LOAD_UPLOADS:-40}
pg_start="$E2E_DIR/../server/start_pg_cluster.sh"

# Kills the server $1 (SIGKILL) at a moment when it holds a lease: it is frozen (SIGSTOP) while the
# database $2 is asked for the uploads it holds (the SQL condition $3), and let go again for a moment
# when it holds none (between two verifications, say), up to 10 s. Sets `leased` to their ids.
kill_holding_lease() {
  local pid=$1 db=$2 held=$3
  leased=
  for _ in $(seq 200); do
    kill -STOP "$pid"
    leased=$(db_query "$db" "SELECT id FROM submissions WHERE state = 'queued' AND $held")
    [ -n "$leased" ] && break
    kill -CONT "$pid"
    sleep 0.05
  done
  kill -KILL "$pid"
  kill -CONT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Waits (up to 30 s) until none of the uploads `leased` is queued in the database $1 any more: an upload
# the killed server stored but never answered is in no client's list of verdicts to wait for.
wait_leased_done() {
  local id
  for id in $leased; do
    for _ in $(seq 300); do
      [ "$(db_query "$1" "SELECT state FROM submissions WHERE id = $id")" != queued ] && break
      sleep 0.1
    done
  done
}

old_token=$(new_token)
record_run "$CASE_DIR/run.journal" "$old_token"
score=$FILED_SCORE
echo "recorded run: score $score, $(stat -c %s "$CASE_DIR/run.journal") bytes"

# Checks that every upload the database holds (at least those answered 202 in $2, whose verdicts
# `scores_load wait` wrote to $3) ended verified exactly once, with the recorded score, and that the
# board of the server $4 holds exactly one run for each. The server logs follow. Prints the rate.
check_verified_once() {
  local db=$1 answers=$2 verdicts=$3 url=$4 accepted count id lines board
  shift 4
  accepted=$(awk '$4 == 202' "$answers" | wc -l)
  [ "$(wc -l < "$verdicts")" = "$accepted" ] || fail "$accepted uploads were accepted, $(wc -l < "$verdicts") have verdicts"
  awk -v s="$score" '$2 != "verified" || $3 != s || NF != 3' "$verdicts" | head -n3 | grep . &&
    fail "accepted uploads not verified with the recorded score $score (submission state scores)"
  count=$(db_query "$db" "SELECT COUNT(*) FROM submissions")
  [ "$count" -ge "$accepted" ] || fail "the database holds $count uploads, $accepted were accepted"
  [ "$(db_query "$db" "SELECT COUNT(*) FROM submissions WHERE state <> 'verified'")" = 0 ] ||
    fail "uploads in the database are not verified: $(db_query "$db" "SELECT id, state, reason FROM submissions WHERE state <> 'verified'")"
  [ "$(db_query "$db" "SELECT COUNT(*) FROM submissions s WHERE (SELECT COUNT(*) FROM runs r WHERE r.submission = s.id) <> 1")" = 0 ] ||
    fail "an upload does not have exactly one run"
  [ "$(db_query "$db" "SELECT COUNT(*) FROM runs")" = "$count" ] || fail "runs without an upload"
  for id in $(db_query "$db" "SELECT id FROM submissions"); do
    lines=$(cat "$@" | grep "^verify submission=$id verified" | grep -vc "lease lost" || true)
    # A server killed right after storing a verdict never logs it: with UNLOGGED_OK (the kill rounds) a
    # stored verdict may have no line, never two.
    [ "$lines" = 1 ] || { [ -n "${UNLOGGED_OK:-}" ] && [ "$lines" = 0 ]; } ||
      fail "submission $id was stored as verified in $lines log lines"
  done
  board=$(curl -fsS "$url/api/v1/scores?difficulty=2&limit=100" |
    python3 -c 'import json,sys; s=json.load(sys.stdin)["scores"]; print(len(s), *sorted({e["score"] for e in s}))')
  [ "$board" = "$count $score" ] || fail "the board holds (count, scores) $board, expected $count runs of $score"
  echo "  $count uploads ($accepted answered 202) verified once each; $(cat "$@" | grep -c 'lease lost' || true) lease-lost lines"
  db_query "$db" "SELECT COUNT(*), MAX(verified_at) - MIN(received_at) FROM submissions" | tr '|' ' ' |
    awk '{ printf "  from the first upload to the last verdict %.2f s: %.2f uploads verified per second\n", $2, $1 / $2 }'
}

# Waits up to $2 seconds until the log $1 holds $3 verifications.
wait_verified_lines() {
  for _ in $(seq $(($2 * 20))); do
    [ "$(grep -c '^verify submission=[0-9]* verified' "$1" || true)" -ge "$3" ] && return 0
    sleep 0.05
  done
  fail "fewer than $3 verifications in $1 after $2 s"
}

echo "SQLite, 2 workers, $uploads uploads 8 at a time:"
db="sqlite:$CASE_DIR/load.db"
start_scores_server "$CASE_DIR/load.txt" --db "$db" --workers 2 --scratch "$CASE_DIR"
scores_load load "$CASE_DIR/run.journal" "$old_token" "$SERVER_URL" "$uploads" 8 L "$CASE_DIR/load.out"
[ "$(awk '$4 == 202' "$CASE_DIR/load.out" | wc -l)" = "$uploads" ] || fail "not every upload was accepted: $(cat "$CASE_DIR/load.out")"
scores_load wait "$CASE_DIR/load.out" "$SERVER_URL" 120 > "$CASE_DIR/load.verdicts" || fail "verifications still queued"
check_verified_once "$db" "$CASE_DIR/load.out" "$CASE_DIR/load.verdicts" "$SERVER_URL" "$CASE_DIR/load.txt"
stop_scores_server "$SERVER_PID"

echo "SQLite, a queue of 2 and 1 worker, 12 uploads 8 at a time:"
db="sqlite:$CASE_DIR/queue.db"
start_scores_server "$CASE_DIR/queue.txt" --db "$db" --workers 1 --queue 2 --scratch "$CASE_DIR"
scores_load load "$CASE_DIR/run.journal" "$old_token" "$SERVER_URL" 12 8 Q "$CASE_DIR/queue.out"
awk '$4 == 503' "$CASE_DIR/queue.out" | grep -q . || fail "no upload was turned away with 503"
awk '$4 == 503 && $6 !~ /^[0-9]+$/' "$CASE_DIR/queue.out" | grep . && fail "a 503 without Retry-After"
awk '$4 != 503 && $4 != 202' "$CASE_DIR/queue.out" | grep . && fail "uploads answered neither 202 nor 503"
scores_load wait "$CASE_DIR/queue.out" "$SERVER_URL" 120 > "$CASE_DIR/queue.verdicts" || fail "verifications still queued"
check_verified_once "$db" "$CASE_DIR/queue.out" "$CASE_DIR/queue.verdicts" "$SERVER_URL" "$CASE_DIR/queue.txt"
[ "$(db_query "$db" "SELECT COUNT(*) FROM submissions")" = "$(awk '$4 == 202' "$CASE_DIR/queue.out" | wc -l)" ] ||
  fail "the database holds uploads that were turned away"
stop_scores_server "$SERVER_PID"

# The uploads come in faster than two workers verify them, so that both hold a lease at the kill.
echo "SQLite killed in the middle of 30 uploads, 4 at a time, and started again (lease 3 s):"
db="sqlite:$CASE_DIR/kill.db"
start_scores_server "$CASE_DIR/kill1.txt" --db "$db" --workers 2 --lease 3 --scratch "$CASE_DIR"
first=$SERVER_PID
scores_load load "$CASE_DIR/run.journal" "$old_token" "$SERVER_URL" 30 4 K "$CASE_DIR/kill.out" 0.05 &
load=$!
wait_verified_lines "$CASE_DIR/kill1.txt" 30 3
kill_holding_lease "$first" "$db" "lease_owner IS NOT NULL"
[ -n "$leased" ] || fail "no verification was running when the server was killed"
wait "$load" || fail "the load client failed"
echo "  killed with submissions $(echo $leased) under way"
start_scores_server "$CASE_DIR/kill2.txt" --db "$db" --workers 2 --lease 3 --scratch "$CASE_DIR"
scores_load wait "$CASE_DIR/kill.out" "$SERVER_URL" 120 > "$CASE_DIR/kill.verdicts" || fail "verifications still queued"
wait_leased_done "$db"
for id in $leased; do
  # Finished once after the restart. An upload the killed server stored but never answered may end
  # refused (its client never learnt of it); its reason is shown, and it must not stay queued.
  [ "$(db_query "$db" "SELECT state FROM submissions WHERE id = $id")" != queued ] ||
    fail "submission $id is still queued after the restart"
  [ "$(grep -c "^verify submission=$id \(verified\|refused\)" "$CASE_DIR/kill2.txt" || true)" = 1 ] ||
    { grep "submission=$id " "$CASE_DIR/kill1.txt" "$CASE_DIR/kill2.txt" >&2
      fail "submission $id was not finished once after the restart"; }
  [ "$(verified_lines "$id" "$CASE_DIR/kill2.txt")" = 1 ] ||
    echo "  note: submission $id ended refused after the restart: $(grep "^verify submission=$id " "$CASE_DIR/kill2.txt")"
done
UNLOGGED_OK=1 check_verified_once "$db" "$CASE_DIR/kill.out" "$CASE_DIR/kill.verdicts" "$SERVER_URL" "$CASE_DIR/kill1.txt" "$CASE_DIR/kill2.txt"
stop_scores_server "$SERVER_PID"

echo "PostgreSQL, two servers with 1 worker each (lease 3 s), $uploads uploads over both, one killed:"
pg_dir=$(mktemp -d /tmp/vx-pg.XXXXXX)
stop_pg() { sh "$pg_start" --stop "$pg_dir" 2>/dev/null || true; rm -rf "$pg_dir"; }
trap 'cleanup_extra; stop_pg; cleanup' EXIT
db=$(cd / && sh "$pg_start" "$pg_dir" --owner $$)
start_scores_server "$CASE_DIR/pg1.txt" --db "$db" --workers 1 --lease 3 --scratch "$CASE_DIR"
victim=$SERVER_PID victim_url=$SERVER_URL
start_scores_server "$CASE_DIR/pg2.txt" --db "$db" --workers 1 --lease 3 --scratch "$CASE_DIR"
scores_load load "$CASE_DIR/run.journal" "$old_token" "$victim_url,$SERVER_URL" "$uploads" 8 P "$CASE_DIR/pg.out"
[ "$(awk '$4 == 202' "$CASE_DIR/pg.out" | wc -l)" = "$uploads" ] || fail "not every upload was accepted: $(cat "$CASE_DIR/pg.out")"
wait_verified_lines "$CASE_DIR/pg1.txt" 30 2
kill_holding_lease "$victim" "$db" "lease_owner LIKE '%:$victim:%'"
[ -n "$leased" ] || fail "the killed server held no lease"
echo "  killed one server with submissions $(echo $leased) under way"
scores_load wait "$CASE_DIR/pg.out" "$SERVER_URL" 120 > "$CASE_DIR/pg.verdicts" || fail "verifications still queued"
wait_leased_done "$db"
for id in $leased; do
  [ "$(verified_lines "$id" "$CASE_DIR/pg2.txt")" = 1 ] || fail "the surviving server did not take over submission $id"
done
UNLOGGED_OK=1 check_verified_once "$db" "$CASE_DIR/pg.out" "$CASE_DIR/pg.verdicts" "$SERVER_URL" "$CASE_DIR/pg1.txt" "$CASE_DIR/pg2.txt"
[ "$(db_query "$db" "SELECT COUNT(*) FROM submissions")" = "$uploads" ] || fail "the database holds more uploads than were sent"
stop_scores_server "$SERVER_PID"
echo "case done in $SECONDS s"
