# The score server ranks a run only when its own replay files it. The server runs on the loopback address
# with a fresh SQLite database; a player registers and opens a session with curl, plays a recorded
# keyboard run on Normal with the session's token, and the run-filed notice goes out the moment the state
# file shows the run filed. The uploaded journal (gzip) is verified and the run appears on the board with
# the score the game filed. The same with the game's clock at half speed (a preloaded speed hack): the
# journal still replays, and the server refuses it for its slow clock. A damaged journal is refused with
# the replay's own reason, a second upload of the same journal is refused, and SIGTERM stops the server.
source "$(dirname "$0")/lib.sh"
start_x
new_case

SERVER="$E2E_BUILD/vextrallis-scores"
[ -x "$SERVER" ] || fail "no score server in $E2E_BUILD"
slow="$E2E_BUILD/tests/libvx_slow_clock.so"
[ -f "$slow" ] || fail "no slow-clock library ($slow)"

"$SERVER" --listen 127.0.0.1:0 --db "sqlite:$CASE_DIR/scores.db" --workers 2 --scratch "$CASE_DIR" \
  2>"$CASE_DIR/server.txt" &
SERVER_PID=$!
EXTRA_PIDS+=("$SERVER_PID")
for _ in $(seq 100); do
  port=$(sed -n 's|^vextrallis-scores: listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$CASE_DIR/server.txt")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$CASE_DIR/server.txt" >&2; fail "the server did not start"; }
url="http://127.0.0.1:$port"
curl -fsS "$url/healthz" | grep -q '"ok":true' || fail "/healthz"

json() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }
# A string field of a one-line JSON reply, without starting an interpreter (the clock check counts
# the real seconds around the game).
field() { sed -n 's/.*"'"$1"'":"\([^"]*\)".*/\1/p'; }
secret=$(curl -fsS -H 'Content-Type: application/json' -d '{"name":"Ace"}' "$url/api/v1/players" | json '["secret"]')
auth=(-H "Authorization: Bearer $secret")
[ "$(curl -s -o /dev/null -w '%{http_code}' -H 'Content-Type: application/json' -d '{"name":"aCE"}' \
  "$url/api/v1/players")" = 409 ] || fail "a name taken in other letter cases was registered"

# Plays one recorded run on Normal with a new session's token; the notice goes out once the state file
# shows the run filed. Sets SESSION and the run's score FILED_SCORE. $1: journal, then env assignments.
play_session() {
  local journal=$1 before after reply token sum
  shift
  rm -f .trazelstate
  state make opt5=2 > .trazelstate
  before=$(state get .trazelstate last2)
  reply=$(curl -fsS -X POST "${auth[@]}" "$url/api/v1/sessions")
  SESSION=$(echo "$reply" | field session)
  token=$(echo "$reply" | field token)
  [ -n "$SESSION" ] && [ -n "$token" ] || fail "no session: $reply"
  env "$@" VX_SCORES_TOKEN="$token" VX_RECORD="$journal" "$GAME" >"$CASE_DIR/stdout.txt" 2>"$CASE_DIR/stderr.txt" &
  GAME_PID=$!
  wait_window
  wait_title 20
  press Return               # Normal: start a run
  sleep 1.5
  xdotool keydown z
  hold_key Up 3
  hold_key Down 3
  xdotool keyup z
  press Escape               # pause
  sleep 1
  sum=$(cksum < .trazelstate)
  press Up Return            # quit from the pause menu: the run is filed, and the state file saved
  for _ in $(seq 400); do
    [ "$(cksum < .trazelstate)" != "$sum" ] && break
    sleep 0.02
  done
  curl -fsS -X POST "${auth[@]}" "$url/api/v1/sessions/$SESSION/filed" -o /dev/null
  after=$(state get .trazelstate last2)
  [ "$after" != "$before" ] || fail "the run was not filed"
  FILED_SCORE=${after%%,*}
  wait_title 12
  sleep 0.3
  press Escape
  expect_exit 0 10
}

# Uploads $1 (gzip) to $SESSION; sets SUBMISSION; waits until it is verified or refused, and prints the reply.
upload() {
  local reply
  reply=$(gzip -c "$1" | curl -sS "${auth[@]}" -H 'Content-Type: application/octet-stream' \
    -H 'Content-Encoding: gzip' --data-binary @- "$url/api/v1/sessions/$SESSION/journal")
  SUBMISSION=$(echo "$reply" | json '["submission"]') || fail "upload refused: $reply"
  for _ in $(seq 300); do
    reply=$(curl -fsS "${auth[@]}" "$url/api/v1/submissions/$SUBMISSION")
    echo "$reply" | grep -q '"state":"queued"' || break
    sleep 0.1
  done
  echo "$reply"
}

play_session "$CASE_DIR/fair.journal"
result=$(upload "$CASE_DIR/fair.journal")
echo "fair run (score $FILED_SCORE): $result"
[ "$(echo "$result" | json '["state"]')" = verified ] || fail "the fair run was not verified: $result"
[ "$(echo "$result" | json '["runs"][0]["score"]')" = "$FILED_SCORE" ] || fail "the ranked score is not the filed one"
[ "$(echo "$result" | json '["runs"][0]["difficulty"]')" = 2 ] || fail "the run was not ranked on Normal"
curl -fsS "$url/api/v1/scores?difficulty=2" | grep -q '"name":"Ace"' || fail "the run is not on the Normal table"
curl -fsS "$url/" | grep -q "Ace" || fail "the board does not show the run"
code=$(gzip -c "$CASE_DIR/fair.journal" | curl -s -o /dev/null -w '%{http_code}' "${auth[@]}" \
  -H 'Content-Type: application/octet-stream' -H 'Content-Encoding: gzip' --data-binary @- \
  "$url/api/v1/sessions/$SESSION/journal")
[ "$code" = 409 ] || fail "the same journal was accepted twice ($code)"

# A damaged journal: the replay's own reason comes back.
cp "$CASE_DIR/fair.journal" "$CASE_DIR/bad.journal"
size=$(stat -c %s "$CASE_DIR/bad.journal")
printf '\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377' | \
  dd of="$CASE_DIR/bad.journal" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
result=$(upload "$CASE_DIR/bad.journal")
echo "damaged: $result"
[ "$(echo "$result" | json '["state"]')" = refused ] || fail "a damaged journal was not refused"
echo "$result" | grep -q "damaged at byte\|diverged" || fail "the refusal does not give the replay's reason"

# A speed hack: the game's clock at half speed. The journal replays, and the server refuses the run.
play_session "$CASE_DIR/slow.journal" LD_PRELOAD="$slow" VX_CLOCK_RATE=0.5
result=$(upload "$CASE_DIR/slow.journal")
echo "half-speed run: $result"
[ "$(echo "$result" | json '["state"]')" = refused ] || fail "the half-speed run was not refused"
echo "$result" | grep -q "slow" || fail "the refusal does not say the game ran slow"
mkdir "$CASE_DIR/replay"
(cd "$CASE_DIR/replay" && env -u DISPLAY VX_REPLAY="$CASE_DIR/slow.journal" VX_HEADLESS=1 "$GAME" >/dev/null 2>&1) || \
  fail "the half-speed journal does not replay"

kill -TERM "$SERVER_PID"
for _ in $(seq 100); do kill -0 "$SERVER_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$SERVER_PID" 2>/dev/null && fail "the server did not stop on SIGTERM"
wait "$SERVER_PID" || fail "the server ended with status $? on SIGTERM"
grep -q "verify submission=" "$CASE_DIR/server.txt" || fail "no verification was logged"
echo "server log: $(wc -l < "$CASE_DIR/server.txt") lines"
