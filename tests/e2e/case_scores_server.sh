# The score server ranks a run only when its own replay files it. The server runs on the loopback address
# with a fresh SQLite database; a player registers and opens a session with curl, plays a recorded
# keyboard run on Normal with the session's token, and the run-filed notice goes out the moment the state
# file shows the run filed. The uploaded journal (gzip) is verified and the run appears on the board with
# the score the game filed. The same with the game's clock at half speed (a preloaded speed hack): the
# journal still replays, and the server refuses it for its slow clock. Damaged, cut and another game's
# journals are turned away at the upload with the reader's reason, a second upload of the same journal is
# refused, and SIGTERM stops the server.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scores_lib.sh"
start_x
new_case

slow="$E2E_BUILD/tests/libvx_slow_clock.so"
[ -f "$slow" ] || fail "no slow-clock library ($slow)"

start_scores_server "$CASE_DIR/server.txt" --db "sqlite:$CASE_DIR/scores.db" --workers 2 --scratch "$CASE_DIR"
url=$SERVER_URL
curl -fsS "$url/healthz" | grep -q '"ok":true' || fail "/healthz"

secret=$(register_player "$url" Ace)
[ -n "$secret" ] || fail "no secret for Ace"
[ "$(curl -s -o /dev/null -w '%{http_code}' -H 'Content-Type: application/json' -d '{"name":"aCE"}' \
  "$url/api/v1/players")" = 409 ] || fail "a name taken in other letter cases was registered"

# Plays one run with a new session's token; the notice goes out once the state file shows the run filed.
# $1: journal, then env assignments for the game.
notify_filed() { post_filed "$url" "$secret" "$SESSION"; }
play_session() {
  open_session "$url" "$secret"
  RUN_FILED_HOOK=notify_filed record_run "$1" "$TOKEN" "${@:2}"
}
upload() { upload_and_wait "$url" "$secret" "$SESSION" "$1"; }

play_session "$CASE_DIR/fair.journal"
result=$(upload "$CASE_DIR/fair.journal")
echo "fair run (score $FILED_SCORE): $result"
[ "$(echo "$result" | json '["state"]')" = verified ] || fail "the fair run was not verified: $result"
[ "$(echo "$result" | json '["runs"][0]["score"]')" = "$FILED_SCORE" ] || fail "the ranked score is not the filed one"
[ "$(echo "$result" | json '["runs"][0]["difficulty"]')" = 2 ] || fail "the run was not ranked on Normal"
curl -fsS "$url/api/v1/scores?difficulty=2" | grep -q '"name":"Ace"' || fail "the run is not on the Normal table"
curl -fsS "$url/" | grep -q "Ace" || fail "the board does not show the run"
code=$(gzip -c "$CASE_DIR/fair.journal" | curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer $secret" \
  -H 'Content-Type: application/octet-stream' -H 'Content-Encoding: gzip' --data-binary @- \
  "$url/api/v1/sessions/$SESSION/journal")
[ "$code" = 409 ] || fail "the same journal was accepted twice ($code)"

# Journals the game's reader refuses are turned away at the upload (422), each with the reader's reason,
# and nothing is stored: damaged bytes, bytes inserted, a cut inside a frame, another game's journal.
size=$(stat -c %s "$CASE_DIR/fair.journal")
# $1 what, $2 expected text; the journal is $CASE_DIR/bad.journal. With $3 = "or-replay", bytes that
# still read as records may pass the reader: the replay must then refuse them (diverged or damaged).
refused_upload() {
  local reply code id
  reply=$(gzip -c "$CASE_DIR/bad.journal" | curl -sS -w '\n%{http_code}' -H "Authorization: Bearer $secret" \
    -H 'Content-Type: application/octet-stream' -H 'Content-Encoding: gzip' --data-binary @- \
    "$url/api/v1/sessions/$SESSION/journal")
  code=${reply##*$'\n'}
  echo "$1: $code ${reply%$'\n'*}"
  if [ "$code" = 202 ] && [ "${3:-}" = or-replay ]; then
    id=$(echo "${reply%$'\n'*}" | json '["submission"]')
    reply=$(wait_verdict "$url" "$secret" "$id")
    echo "$1, replayed: $reply"
    echo "$reply" | grep -q '"state":"refused"' || fail "$1: not refused by the replay"
    echo "$reply" | grep -q "diverged\|damaged\|ends after frame" || fail "$1: the replay's reason is missing"
    return 0
  fi
  [ "$code" = 422 ] || fail "$1: status $code, expected 422"
  echo "$reply" | grep -q "$2" || fail "$1: the reason does not say '$2'"
}
cp "$CASE_DIR/fair.journal" "$CASE_DIR/bad.journal"
printf '\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377\377' | \
  dd of="$CASE_DIR/bad.journal" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
refused_upload "damaged" "damaged at byte"
{ head -c $((size / 2)) "$CASE_DIR/fair.journal"; printf '\033\033\033'; tail -c +$((size / 2 + 1)) "$CASE_DIR/fair.journal"; } \
  > "$CASE_DIR/bad.journal"
refused_upload "bytes inserted" "damaged at byte" or-replay
# A cut just after an end of events (45) may end a whole frame, which reads as a journal of a killed
# recording: the cut moves on until the byte before it is something else.
cut=$((size / 2))
while [ "$(od -An -tu1 -j $((cut - 1)) -N1 "$CASE_DIR/fair.journal" | tr -d ' ')" = 45 ]; do cut=$((cut + 1)); done
head -c "$cut" "$CASE_DIR/fair.journal" > "$CASE_DIR/bad.journal"
refused_upload "cut" "stops inside frame"
# Another version of the game: the header's game identity (the text after the build identity) with its
# last character changed (same length).
python3 - "$CASE_DIR/fair.journal" "$CASE_DIR/bad.journal" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read())
build_end = 11 + d[10] // 2
game_end = build_end + 1 + d[build_end] // 2
d[game_end - 1] = ord('0') if d[game_end - 1] != ord('0') else ord('1')
open(sys.argv[2], 'wb').write(d)
PY
refused_upload "another game" "does not hold (game "
[ "$(db_query "sqlite:$CASE_DIR/scores.db" "SELECT COUNT(*) FROM submissions WHERE state = 'verified'")" = 1 ] || \
  fail "a refused upload was verified"
# A million frames of nothing (this build's header, then a million empty buffer swaps: 10 MB, 30 KB as
# gzip): the reader takes it, and the replay refuses it at once, long before any limit.
python3 - "$CASE_DIR/fair.journal" "$CASE_DIR/bad.journal" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
at = 10
def varint():
    global at
    v = shift = 0
    while True:
        b = d[at]; at += 1
        v |= (b & 0x7F) << shift; shift += 7
        if not b & 0x80: return (v >> 1) ^ -(v & 1)
def text():
    global at
    n = varint(); at += n
text()                              # build identity
text()                              # game identity
for _ in range(varint()): text(); text()  # settings
if d[at]: at += 1; n = varint(); at += n  # the starting state file
else: at += 1
frame = bytes([10]) + bytes(8) + bytes([45])
open(sys.argv[2], 'wb').write(d[:at] + frame * 1000000)
PY
refused_upload "a million frames of nothing" "" or-replay

# A speed hack: the game's clock at half speed. The journal replays, and the server refuses the run.
RUN_SECONDS=12 play_session "$CASE_DIR/slow.journal" LD_PRELOAD="$slow" VX_CLOCK_RATE=0.5
result=$(upload "$CASE_DIR/slow.journal")
echo "half-speed run: $result"
[ "$(echo "$result" | json '["state"]')" = refused ] || fail "the half-speed run was not refused"
echo "$result" | grep -q "slow" || fail "the refusal does not say the game ran slow"
mkdir "$CASE_DIR/replay"
(cd "$CASE_DIR/replay" && env -u DISPLAY VX_REPLAY="$CASE_DIR/slow.journal" VX_HEADLESS=1 "$GAME" >/dev/null 2>&1) || \
  fail "the half-speed journal does not replay"

stop_scores_server "$SERVER_PID"
grep -q "verify submission=" "$CASE_DIR/server.txt" || fail "no verification was logged"
echo "server log: $(wc -l < "$CASE_DIR/server.txt") lines"
