# The game as the score server's client. With VX_SCORES_URL and VX_SCORES_NAME set, a keyboard run on Easy
# is played to its end: the game registers the name, opens a session, sends the run-filed notice and the
# session journal, and the run appears on the server's Easy table with the score the state file filed, on
# the board in headless Chromium, and as "World #1" in the game. A run at half clock speed (a preloaded
# speed hack) is refused by the server and shown as not proven. The recorded online session then replays
# exactly, headless and with no server at all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scores_lib.sh"
start_x
new_case

start_scores_server "$CASE_DIR/server.txt" --db "sqlite:$CASE_DIR/scores.db" --workers 2 --scratch "$CASE_DIR"
url=$SERVER_URL

# Waits on the title until the game's client reports the verdict on the run (at most 60 s).
wait_fate() {
  wait_text "$CASE_DIR/stderr.txt" "verified: World #\|refused:" 60 || true
  shot_win fate 2>/dev/null || true
}

RUN_DIFFICULTY=1 RUN_TITLE_HOOK=wait_fate play_run VX_SCORES_URL="$url" VX_SCORES_NAME=Comet \
  VX_RECORD="$CASE_DIR/online.journal"
sed 's/^/  game: /' "$CASE_DIR/stderr.txt" | grep "scores:" || true
grep -q "verified: World #1" "$CASE_DIR/stderr.txt" || fail "the game did not report the run ranked World #1"
# The journal holds what the game was told, as any input: the token and the fate it showed.
grep -aq "fate World #1" "$CASE_DIR/online.journal" || fail "the journal does not hold the fate the game showed"

scores=$(curl -fsS "$url/api/v1/scores?difficulty=1")
echo "Easy table: $scores"
[ "$(echo "$scores" | json '["scores"][0]["name"]')" = Comet ] || fail "Comet is not first on the Easy table"
[ "$(echo "$scores" | json '["scores"][0]["score"]')" = "$FILED_SCORE" ] || \
  fail "the ranked score is not the one the state file filed ($FILED_SCORE)"

# The board in a real browser: the name is on the page as text.
chromium --headless --no-sandbox --disable-gpu --user-data-dir="$CASE_DIR/chromium" --dump-dom "$url/" \
  > "$CASE_DIR/board.html" 2>/dev/null || fail "headless Chromium could not load the board"
grep -q ">Comet<" "$CASE_DIR/board.html" || fail "the board in Chromium does not show Comet"
chromium --headless --no-sandbox --disable-gpu --user-data-dir="$CASE_DIR/chromium" --window-size=1280,800 \
  --screenshot="$CASE_DIR/board.png" "$url/" >/dev/null 2>&1 || true

cp .trazelstate recorded.trazelstate
score=$FILED_SCORE

# A speed hack: the game's clock at half speed. The server refuses the run, and the game says so.
slow="$E2E_BUILD/tests/libvx_slow_clock.so"
[ -f "$slow" ] || fail "no slow-clock library ($slow)"
: > "$CASE_DIR/stderr.txt"
RUN_SECONDS=12 RUN_DIFFICULTY=1 RUN_TITLE_HOOK=wait_fate play_run VX_SCORES_URL="$url" VX_SCORES_NAME=Comet \
  VX_RECORD="$CASE_DIR/slow.journal" LD_PRELOAD="$slow" VX_CLOCK_RATE=0.5
sed 's/^/  slow game: /' "$CASE_DIR/stderr.txt" | grep "scores:" || true
grep -q "refused: .*slow" "$CASE_DIR/stderr.txt" || fail "the half-speed run was not refused for its slow clock"
grep -aq "fate not proven: " "$CASE_DIR/slow.journal" || fail "the game was not told the run is not proven"
[ "$(curl -fsS "$url/api/v1/scores?difficulty=1" | json '["scores"].__len__()')" = 1 ] || \
  fail "the half-speed run is on the Easy table"

# The first session replays exactly with no server: no address, no name, and nothing listening.
stop_scores_server "$SERVER_PID"
mkdir replay
(cd replay && env -u DISPLAY -u VX_SCORES_URL -u VX_SCORES_NAME VX_REPLAY="$CASE_DIR/online.journal" VX_HEADLESS=1 \
  "$GAME" >stdout.txt 2>stderr.txt) || { cat replay/stderr.txt >&2; fail "the online session does not replay headless"; }
cmp -s replay/.trazelstate recorded.trazelstate || fail "the replay's state file differs from the recorded one"
grep -q "scores:" replay/stderr.txt && fail "the replay talked to the score server: $(grep scores: replay/stderr.txt)"
echo "online run: Easy, score $score, World #1; a half-speed run not proven; the session replays exactly offline"
