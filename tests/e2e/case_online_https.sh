# Online scores over HTTPS. The score server sits behind a TLS proxy whose certificate (for "localhost")
# comes from a private authority made here. With that authority trusted (SSL_CERT_FILE), a keyboard run on
# Easy is ranked World #1 through it. Without it (the system's store does not know the authority), and
# through an address the certificate does not name, the game refuses the connection, says why, and
# sends nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scores_lib.sh"
start_x
new_case

# The private authority and the proxy's certificate, signed by it, for the name localhost only.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Vextrallis Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null ||
  fail "openssl could not make the authority"
openssl req -newkey rsa:2048 -nodes -keyout proxy.key -out proxy.csr -subj "/CN=localhost" 2>/dev/null
printf 'subjectAltName=DNS:localhost\n' > san.ext
openssl x509 -req -in proxy.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext \
  -out proxy.pem 2>/dev/null || fail "openssl could not sign the proxy's certificate"

start_scores_server "$CASE_DIR/server.txt" --db "sqlite:$CASE_DIR/scores.db" --workers 2 --scratch "$CASE_DIR"
python3 "$E2E_DIR/scores_proxy.py" "$SERVER_URL" "$CASE_DIR/proxy.port" --tls proxy.pem proxy.key \
  2>>"$CASE_DIR/proxy.txt" &
EXTRA_PIDS+=("$!")
for _ in $(seq 100); do [ -s proxy.port ] && break; sleep 0.05; done
port=$(cat proxy.port) || fail "the TLS proxy did not start"
curl -fsS --cacert ca.pem "https://localhost:$port/healthz" >/dev/null || fail "the TLS proxy does not answer"

wait_fate() {
  wait_text "$CASE_DIR/stderr.txt" "verified: World #\|refused:" 60 || true
  shot_win fate 2>/dev/null || true
}
RUN_DIFFICULTY=1 RUN_TITLE_HOOK=wait_fate play_run VX_SCORES_URL="https://localhost:$port" \
  VX_SCORES_NAME=Quasar SSL_CERT_FILE="$CASE_DIR/ca.pem"
sed 's/^/  game: /' "$CASE_DIR/stderr.txt" | grep "scores:" || true
grep -q "verified: World #1" "$CASE_DIR/stderr.txt" || fail "the run sent over HTTPS was not ranked World #1"
scores=$(curl -fsS "$SERVER_URL/api/v1/scores?difficulty=1")
[ "$(echo "$scores" | json '["scores"][0]["name"]')" = Quasar ] || fail "Quasar is not first on the Easy table: $scores"
[ "$(echo "$scores" | json '["scores"][0]["score"]')" = "$FILED_SCORE" ] || fail "the ranked score is not the filed one"

# Starts the game on its title with online scores on (the arguments: more environment), waits until its
# client reports the connection refused for the reason $1, and quits it.
refused_start() {
  local reason=$1
  shift
  rm -rf .trazelstate*
  env VX_SCORES_NAME=Nebula "$@" "$GAME" >"$CASE_DIR/stdout.txt" 2>"$CASE_DIR/stderr.txt" &
  GAME_PID=$!
  wait_window
  wait_title 20
  wait_text "$CASE_DIR/stderr.txt" "$reason" 20 ||
    { cat "$CASE_DIR/stderr.txt" >&2; fail "the game did not refuse the connection for: $reason"; }
  sed 's/^/  game: /' "$CASE_DIR/stderr.txt" | grep "scores:" || true
  press Escape
  expect_exit 0 10
}
# The system's store does not hold the private authority.
refused_start "certificate refused: unknown authority" VX_SCORES_URL="https://localhost:$port"
# The certificate names localhost, not 127.0.0.1.
refused_start "certificate refused: wrong name" VX_SCORES_URL="https://127.0.0.1:$port" \
  SSL_CERT_FILE="$CASE_DIR/ca.pem"
[ "$(db_query "sqlite:$CASE_DIR/scores.db" "SELECT COUNT(*) FROM players")" = 1 ] ||
  fail "a refused connection reached the server"
echo "https: a run ranked World #1 through a TLS proxy of a private authority; an unknown authority and a wrong name refused"
