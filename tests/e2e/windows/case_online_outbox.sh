# The Windows game as the score server's client, under Wine, against the score server on this machine.
# With VX_SCORES_URL and VX_SCORES_NAME set, the game registers the name and opens a session; a run is
# filed and its notice reaches the server through a loopback proxy, which then stops listening, so the
# journal's upload waits in the outbox. The game is killed there. The next start, with the server
# reachable again at the same address, sends what waited, once, and the outbox is empty afterwards. The
# server holds the Linux build only: it verifies the Windows journal by replaying it with that build of the
# same game, and ranks the run with the score the Windows game filed.
source "$(dirname "$0")/lib.sh"
scores_server=$REPO_DIR/build/vextrallis-scores
[ -x "$scores_server" ] || fail "no score server in $REPO_DIR/build (the Linux build makes it)"
wine_up
game=$CASE_DIR/game
game_folder "$game"

"$scores_server" --listen 127.0.0.1:0 --db "sqlite:$CASE_DIR/scores.db" --game "$REPO_DIR/build/vextrallis" \
  --workers 1 --scratch "$CASE_DIR" 2>"$CASE_DIR/server.txt" &
SERVER_PID=$!
PROXY_PID=
stop_helpers() { kill "$SERVER_PID" ${PROXY_PID:+"$PROXY_PID"} 2>/dev/null || true; cleanup; }
trap stop_helpers EXIT
for _ in $(seq 100); do
  port=$(sed -n '1s|^vextrallis-scores: listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$CASE_DIR/server.txt")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the score server did not start: $(cat "$CASE_DIR/server.txt")"

# The proxy in front of the server ($@: its options); sets PROXY_PORT.
start_proxy() {
  rm -f "$CASE_DIR/proxy.port"
  python3 "$E2E_WIN_DIR/../scores_proxy.py" "http://127.0.0.1:$port" "$CASE_DIR/proxy.port" "$@" \
    2>>"$CASE_DIR/proxy.txt" &
  PROXY_PID=$!
  for _ in $(seq 100); do [ -s "$CASE_DIR/proxy.port" ] && break; sleep 0.05; done
  PROXY_PORT=$(cat "$CASE_DIR/proxy.port") || fail "the proxy did not start"
}
# Waits up to $2 seconds for the game's standard error to hold $1.
wait_err() {
  for _ in $(seq $(($2 * 10))); do err_text | grep -q "$1" && return 0; sleep 0.1; done
  err_text | grep "scores:" >&2 || true
  fail "the game did not report '$1' within $2 s"
}
uploads() { find "$game/.trazelstate-outbox" -name 'up-*.vxup' 2>/dev/null | wc -l; }

start_proxy --down-after-filed
address="http://127.0.0.1:$PROXY_PORT"
state make opt5=2 > "$game/.trazelstate"
start_game "$game" VX_SCORES_URL="$address" VX_SCORES_NAME=Wine
wait_window
menu_ready
wait_err "session opened" 30
quit_run
wait_err "kept in the outbox" 30
err_text | grep "scores:" | sed 's/^/  game: /'
[ "$(uploads)" = 1 ] || fail "$(uploads) uploads wait in the outbox, not 1"
grep -q "/filed" "$CASE_DIR/proxy.txt" || fail "the run-filed notice did not reach the server"

# Killed with the upload in the outbox: it stays there, whole.
kill -KILL "$GAME_PID" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=
[ "$(uploads)" = 1 ] || fail "the upload did not survive the kill"

# The next start sends it once, and the outbox is empty; the Linux build verifies it.
start_proxy --port "$PROXY_PORT"
start_game "$game" VX_SCORES_URL="$address" VX_SCORES_NAME=Wine
wait_window
menu_ready
wait_err "uploaded an earlier run" 60
err_text | grep "scores:" | sed 's/^/  game, next start: /'
[ "$(uploads)" = 0 ] || fail "the upload is still in the outbox after it was sent"
[ "$(grep -c '/journal' "$CASE_DIR/proxy.txt")" = 1 ] || fail "the journal was not sent exactly once"
press F4
expect_exit 0 10
filed=$(state get "$game/.trazelstate" last2)
filed=${filed%%,*}
for _ in $(seq 300); do
  scores=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' \
    "http://127.0.0.1:$port/api/v1/scores?difficulty=2")
  echo "$scores" | grep -q '"name":"Wine"' && break
  sleep 0.1
done
echo "Normal table: $scores"
[ "$(echo "$scores" | python3 -c 'import json, sys; print([s["score"] for s in json.load(sys.stdin)["scores"] if s["name"] == "Wine"])')" = "[$filed]" ] ||
  { tail -n 5 "$CASE_DIR/server.txt" >&2; fail "the Windows run was not ranked with its filed score $filed"; }
echo "online under Wine: registered, noticed, kept through a kill, sent once on the next start, verified on Linux and ranked"
