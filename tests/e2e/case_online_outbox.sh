# A run whose server goes away after the run-filed notice waits in the outbox and is ranked on the next
# start. The game talks to the score server through a loopback proxy that stops listening the moment it
# has passed the notice on, so the journal's upload that follows finds no server: the game says
# "offline: will be sent later" and keeps the upload beside the state file. The next start, with the server
# reachable again at the same address, sends it once, and the run is ranked with the score the state file
# filed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scores_lib.sh"
start_x
new_case

start_scores_server "$CASE_DIR/server.txt" --db "sqlite:$CASE_DIR/scores.db" --workers 2 --scratch "$CASE_DIR"

# Starts the proxy in front of the server ($@: its options); sets PROXY_PORT.
start_proxy() {
  rm -f "$CASE_DIR/proxy.port"
  python3 "$E2E_DIR/scores_proxy.py" "$SERVER_URL" "$CASE_DIR/proxy.port" "$@" 2>>"$CASE_DIR/proxy.txt" &
  EXTRA_PIDS+=("$!")
  for _ in $(seq 100); do [ -s "$CASE_DIR/proxy.port" ] && break; sleep 0.05; done
  PROXY_PORT=$(cat "$CASE_DIR/proxy.port") || fail "the proxy did not start"
}
start_proxy --down-after-filed
address="http://127.0.0.1:$PROXY_PORT"

# On the title after the run: the upload has found no server and waits in the outbox.
wait_outbox() {
  wait_text "$CASE_DIR/stderr.txt" "kept in the outbox" 30 || true
  shot_win offline 2>/dev/null || true
}
RUN_DIFFICULTY=1 RUN_TITLE_HOOK=wait_outbox play_run VX_SCORES_URL="$address" VX_SCORES_NAME=Drift \
  VX_RECORD="$CASE_DIR/offline.journal"
sed 's/^/  game: /' "$CASE_DIR/stderr.txt" | grep "scores:" || true
grep -q "kept in the outbox" "$CASE_DIR/stderr.txt" || fail "the upload was not kept in the outbox"
grep -aq "fate offline: will be sent later" "$CASE_DIR/offline.journal" || fail "the game was not told the run waits"
waiting=$(find .trazelstate-outbox -type f -name 'up-*.vxup' | wc -l)
[ "$waiting" = 1 ] || fail "$waiting uploads wait in the outbox, not 1"
[ "$(db_query "sqlite:$CASE_DIR/scores.db" "SELECT COUNT(*) FROM submissions")" = 0 ] || fail "the server got an upload"
score=$FILED_SCORE

# The server is back at the same address: the next start sends what waits, once.
start_proxy --port "$PROXY_PORT"
start_game_env() { env VX_SCORES_URL="$address" VX_SCORES_NAME=Drift "$GAME" >"$CASE_DIR/stdout2.txt" 2>"$CASE_DIR/stderr2.txt" & GAME_PID=$!; }
start_game_env
wait_window
wait_title 20
sent=0
wait_text "$CASE_DIR/stderr2.txt" "uploaded an earlier run" 30 && sent=1
sed 's/^/  game, next start: /' "$CASE_DIR/stderr2.txt" | grep "scores:" || true
[ $sent = 1 ] || fail "the next start did not send what waited"
press Escape
expect_exit 0 10
[ -z "$(find .trazelstate-outbox -type f -name 'up-*.vxup')" ] || fail "the upload is still in the outbox after it was sent"
for _ in $(seq 300); do
  scores=$(curl -fsS "$SERVER_URL/api/v1/scores?difficulty=1")
  echo "$scores" | grep -q '"name":"Drift"' && break
  sleep 0.1
done
echo "Easy table: $scores"
[ "$(echo "$scores" | json '["scores"][0]["name"]')" = Drift ] || fail "the run from the outbox was not ranked"
[ "$(echo "$scores" | json '["scores"][0]["score"]')" = "$score" ] || fail "the ranked score is not the filed one ($score)"
[ "$(db_query "sqlite:$CASE_DIR/scores.db" "SELECT COUNT(*) FROM submissions")" = 1 ] || fail "the upload was sent more than once"
echo "outbox: the run waited while the server was away and was ranked on the next start"
