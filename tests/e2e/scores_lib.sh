# Helpers of the score server's cases and figures (source after lib.sh): starting a server and reading
# its port, JSON fields, players and sessions, recording one run that carries a session token, uploads,
# and a load of many clients at once, each uploading its own copy of one recorded journal.

SCORES_SERVER="$E2E_BUILD/vextrallis-scores"
[ -x "$SCORES_SERVER" ] || fail "no score server in $E2E_BUILD"

# Starts a server on a free loopback port with the arguments given (--db and the rest), its standard
# error going to the file $1; sets SERVER_PID and SERVER_URL. The server ends with the case.
start_scores_server() {
  local log=$1 port=
  shift
  "$SCORES_SERVER" --listen 127.0.0.1:0 "$@" 2>"$log" &
  SERVER_PID=$!
  EXTRA_PIDS+=("$SERVER_PID")
  for _ in $(seq 100); do
    port=$(sed -n '1s|^vextrallis-scores: listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log")
    [ -n "$port" ] && break
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$log" >&2; fail "the server did not start"; }
  SERVER_URL="http://127.0.0.1:$port"
}

# Stops the server $1 with SIGTERM; it must end within 10 s with status 0.
stop_scores_server() {
  local pid=$1 status
  kill -TERM "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the server did not stop on SIGTERM"
  set +e; wait "$pid"; status=$?; set -e
  [ "$status" = 0 ] || fail "the server ended with status $status on SIGTERM"
}

# A field of the JSON on standard input, as a Python subscript: json '["runs"][0]["score"]'.
json() { python3 -c "import json,sys; print(json.load(sys.stdin)$1)"; }
# A string field of a one-line JSON reply, without starting an interpreter (for timed paths).
field() { sed -n 's/.*"'"$1"'":"\([^"]*\)".*/\1/p'; }

# Registers the player $2 on the server $1 and prints the secret.
register_player() {
  local reply
  reply=$(curl -fsS -H 'Content-Type: application/json' -d "{\"name\":\"$2\"}" "$1/api/v1/players") ||
    fail "could not register $2"
  echo "$reply" | field secret
}

# Opens a session on the server $1 for the player with the secret $2; sets SESSION and TOKEN.
open_session() {
  local reply
  reply=$(curl -fsS -X POST -H "Authorization: Bearer $2" "$1/api/v1/sessions")
  SESSION=$(echo "$reply" | field session)
  TOKEN=$(echo "$reply" | field token)
  [ -n "$SESSION" ] && [ -n "$TOKEN" ] || fail "no session: $reply"
}

# Tells the server $1 that a run of the session $3 (player secret $2) was filed.
post_filed() {
  curl -fsS -X POST -H "Authorization: Bearer $2" "$1/api/v1/sessions/$3/filed" -o /dev/null
}

# Plays one run on Normal with the session token $2, recording the session into the journal $1; the
# remaining arguments are environment assignments for the game (see play_run).
record_run() {
  local journal=$1 token=$2
  shift 2
  play_run "$@" VX_SCORES_TOKEN="$token" VX_RECORD="$journal"
}

# Plays one run on the difficulty RUN_DIFFICULTY (1 to 3, default 2: Normal) from a fresh state file; the
# arguments are environment assignments for the game. The run is fired at and steered up and down for
# RUN_SECONDS (default 6), paused and quit, which files it. RUN_FILED_HOOK, when set, is run the moment the
# state file shows the run filed (the score server's run-filed notice goes out then); RUN_TITLE_HOOK, when
# set, once the game is back on its title, before it is quit. Sets FILED_SCORE.
play_run() {
  local d=${RUN_DIFFICULTY:-2} before after sum half t0
  half=$(awk -v s="${RUN_SECONDS:-6}" 'BEGIN { printf "%.2f", s / 2 }')
  rm -f .trazelstate
  # The last runs start as -1, a score no run can file: a run filed with 0 points still shows.
  state make opt5=2 last"$d"=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1 > .trazelstate
  before=$(state get .trazelstate last"$d")
  env "$@" "$GAME" >"$CASE_DIR/stdout.txt" 2>"$CASE_DIR/stderr.txt" &
  GAME_PID=$!
  wait_window
  wait_title 20
  # Normal is selected at start; up turns the wheel to Easy, down to Hard.
  case $d in 1) press Up; sleep 0.5 ;; 3) press Down; sleep 0.5 ;; esac
  press Return               # start a run
  wait_playing 10
  sleep 1
  xdotool keydown z
  if [ "${RUN_SECONDS:-6}" -le 6 ]; then
    hold_key Up "$half"
    hold_key Down "$half"
  else
    # A longer run weaves up and down the screen, as a player dodging would.
    t0=$SECONDS
    while [ $((SECONDS - t0)) -lt "$RUN_SECONDS" ]; do hold_key Up 0.5; hold_key Down 0.5; done
  fi
  xdotool keyup z
  press Escape               # pause
  wait_paused 10
  sleep 0.5                  # the menu slides in
  sum=$(cksum < .trazelstate)
  press Up                   # the quit button...
  wait_screen is_quit_chosen 8 "the quit button chosen"
  # Return quits from the pause menu: the run is filed, and the state file saved. The game saves at other
  # moments too (whenever its window loses the focus): each new file is read until one holds the run. On a
  # machine so busy that no update saw the press, the pause menu is still up: the press is made again.
  after=$before
  for attempt in 1 2 3; do
    press Return
    for _ in $(seq 200); do
      if [ "$(cksum < .trazelstate)" != "$sum" ]; then
        sum=$(cksum < .trazelstate)
        after=$(state get .trazelstate last"$d")
        [ "$after" != "$before" ] && break
      fi
      sleep 0.02
    done
    [ "$after" != "$before" ] && break
    shot_win quit_wait 2>/dev/null && is_paused quit_wait && is_quit_chosen quit_wait || break
  done
  if [ -n "${RUN_FILED_HOOK:-}" ]; then $RUN_FILED_HOOK; fi
  if [ "$after" = "$before" ]; then
    shot_win not_filed 2>/dev/null || true
    fail "the run was not filed (the last runs are still $after; screenshot not_filed.png in $CASE_DIR)"
  fi
  FILED_SCORE=${after%%,*}
  wait_title 12
  if [ -n "${RUN_TITLE_HOOK:-}" ]; then $RUN_TITLE_HOOK; fi
  sleep 0.3
  press Escape
  expect_exit 0 10
}

# Waits up to $3 seconds until the file $1 holds a line matching $2 (a grep pattern); false if it never does.
wait_text() {
  for _ in $(seq $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# A random session token of the server's form (64 hex digits).
new_token() { od -An -N32 -tx1 /dev/urandom | tr -d ' \n'; }

# Uploads the journal $4 gzipped to the session $3 on the server $1 (secret $2) and waits until it is
# verified or refused; prints the submission's last reply.
upload_and_wait() {
  local url=$1 secret=$2 session=$3 reply id
  reply=$(gzip -c "$4" | curl -sS -H "Authorization: Bearer $secret" -H 'Content-Type: application/octet-stream' \
    -H 'Content-Encoding: gzip' --data-binary @- "$url/api/v1/sessions/$session/journal")
  id=$(echo "$reply" | json '["submission"]') || fail "upload refused: $reply"
  wait_verdict "$url" "$secret" "$id"
}

# Waits up to 30 s until the submission $3 on the server $1 (secret $2) is no longer queued; prints its
# last reply.
wait_verdict() {
  local reply
  for _ in $(seq 300); do
    reply=$(curl -fsS -H "Authorization: Bearer $2" "$1/api/v1/submissions/$3")
    echo "$reply" | grep -q '"state":"queued"' || break
    sleep 0.1
  done
  echo "$reply"
}

# A query on the database --db $1 (sqlite:PATH or postgresql://...), one row a line, columns split by |.
db_query() {
  case $1 in
    sqlite:*) sqlite3 -cmd '.timeout 5000' "${1#sqlite:}" "$2" ;;
    *) psql -X -q -At "$1" -c "$2" ;;
  esac
}

# How many log lines in the files after $1 say the submission $1 was verified.
verified_lines() {
  local id=$1
  shift
  cat "$@" | grep -c "^verify submission=$id verified" || true
}

# The load: many clients at once against the servers, each a new player with one session, uploading its
# own copy of one recorded journal with its session's token put in place of the recorded one (same
# length, so the journal stays valid; the token does not change the game, so every copy replays to the
# same run).
#   scores_load load JOURNAL OLD_TOKEN URLS COUNT PARALLEL PREFIX OUT [GAP]
#     URLS: comma-separated servers, client i uses the (i mod n)th; client i starts GAP*i seconds in
#     (default 0). Each client registers PREFIX<i>, opens a session, posts the run-filed notice and uploads
#     (gzip). OUT gets a line per client: index url secret code submission retry-after (code 0: no
#     answer). Prints how the uploads were answered and the seconds they took.
#   scores_load wait OUT URL TIMEOUT
#     Polls every upload answered 202 on URL until none is queued (or TIMEOUT seconds pass: status 1) and
#     prints a line per upload: submission state score-of-each-run.
scores_load() {
  python3 - "$@" <<'PY'
import gzip, json, sys, threading, time, urllib.error, urllib.request
from concurrent.futures import ThreadPoolExecutor

def call(url, method='GET', body=None, headers=None, timeout=30):
    req = urllib.request.Request(url, data=body, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()

def load(journal, old, urls, count, parallel, prefix, out, gap=0.0):
    data = open(journal, 'rb').read()
    old = b'token ' + old.encode()
    if data.count(old) != 1:
        sys.exit('the journal does not hold its token exactly once')
    urls, count, parallel, gap = urls.split(','), int(count), int(parallel), float(gap)
    start = time.time()
    def client(i):
        time.sleep(max(0.0, start + gap * i - time.time()))
        url = urls[i % len(urls)]
        try:
            code, _, body = call(url + '/api/v1/players', 'POST', json.dumps({'name': '%s%d' % (prefix, i)}).encode(),
                                 {'Content-Type': 'application/json'})
            secret = json.loads(body)['secret']
            auth = {'Authorization': 'Bearer ' + secret}
            code, _, body = call(url + '/api/v1/sessions', 'POST', b'', auth)
            session = json.loads(body)
            call(url + '/api/v1/sessions/%s/filed' % session['session'], 'POST', b'', auth)
            copy = gzip.compress(data.replace(old, b'token ' + session['token'].encode()), 6)
            code, headers, body = call(url + '/api/v1/sessions/%s/journal' % session['session'], 'POST', copy,
                                       dict(auth, **{'Content-Type': 'application/octet-stream',
                                                     'Content-Encoding': 'gzip'}))
            sub = json.loads(body).get('submission', '-') if code in (202, 409) else '-'
            return [i, url, secret, code, sub, headers.get('Retry-After') or '-']
        except (OSError, ValueError, KeyError) as e:  # the server went away mid-load
            return [i, url, '-', 0, '-', '-']
    with ThreadPoolExecutor(parallel) as pool:
        rows = list(pool.map(client, range(count)))
    with open(out, 'w') as f:
        for r in rows:
            f.write(' '.join(str(v) for v in r) + '\n')
    codes = {}
    for r in rows:
        codes[r[3]] = codes.get(r[3], 0) + 1
    print('uploads %d in %.2fs: %s' % (count, time.time() - start,
          ', '.join('%s x%d' % (c or 'no answer', n) for c, n in sorted(codes.items()))))

def wait(out, url, timeout):
    rows = [l.split() for l in open(out) if l.split()[3] == '202']
    pending, result, end = {r[4]: r[2] for r in rows}, {}, time.time() + float(timeout)
    while pending and time.time() < end:
        for sub, secret in list(pending.items()):
            code, _, body = call(url + '/api/v1/submissions/' + sub, headers={'Authorization': 'Bearer ' + secret})
            reply = json.loads(body) if code == 200 else {'state': 'http%d' % code}
            if reply['state'] != 'queued':
                result[sub] = reply
                del pending[sub]
        time.sleep(0.2)
    for sub, reply in sorted(result.items(), key=lambda kv: int(kv[0])):
        print(sub, reply['state'], *[r['score'] for r in reply.get('runs', [])])
    for sub in pending:
        print(sub, 'queued')
    sys.exit(1 if pending else 0)

{'load': load, 'wait': wait}[sys.argv[1]](*sys.argv[2:])
PY
}
