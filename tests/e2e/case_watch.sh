# `vextrallis --watch FILE` plays a journal in a window at its recorded pace and ends with 0, from a
# scratch folder of its own: started in a player's folder, it leaves that folder's state file (which
# differs from the one the recorded run started with) as it was, adds nothing there, and leaves no
# scratch folder behind. The journal may be plain or gzip-compressed (as the score server's board sends
# it, or any gzip file, several members too), named by a relative path with a blank and a non-ASCII
# letter. A journal of another version of the game is refused before any window opens, with one line naming both
# games and builds and status 2; so are a cut gzip file, a missing file and a --watch without a file. Closing the
# window ends the watch with status 5, and a watch ended from outside (SIGTERM) ends its replay; either
# way the scratch folder goes too.
source "$(dirname "$0")/lib.sh"
start_x
new_case

# A short recorded session: the title menu for 1.5 s, then Escape.
state make opt5=2 top2=900,800,700 > .trazelstate
journal="$CASE_DIR/session.vxjournal"
start_recorded_game "$journal"
wait_window
wait_title
sleep 1.5
press Escape
expect_exit 0 5
hash=$(sed -n 's/^Vextrallis journal: .* written (draw-list hash \([0-9a-f]*\))$/\1/p' "$CASE_DIR/stderr.txt")
[ -n "$hash" ] || { cat "$CASE_DIR/stderr.txt" >&2; fail "the recording did not report its journal"; }

player="$CASE_DIR/player"
downloads="$CASE_DIR/downloads ü"
scratch="$CASE_DIR/tmp"  # the system's folder for temporary files, as the watch sees it
mkdir "$player" "$downloads" "$scratch"
echo "a player's own state" > "$player/.trazelstate"
printf '[general]\ndrivers=null\n' > "$CASE_DIR/silent.conf"
# Starts a watch of $@ in the player's folder.
watch() {
  (cd "$player" && ALSOFT_CONF="$CASE_DIR/silent.conf" TMPDIR="$scratch" exec "$GAME" "$@") \
    >"$CASE_DIR/stdout.txt" 2>"$CASE_DIR/stderr.txt" &
  GAME_PID=$!
}
untouched() {
  [ "$(cat "$player/.trazelstate")" = "a player's own state" ] || fail "$1: the player's state file changed"
  [ "$(ls -A "$player")" = ".trazelstate" ] || fail "$1: the player's folder now holds $(ls -A "$player" | paste -sd ' ')"
  [ -z "$(ls -A "$scratch")" ] || fail "$1: a scratch folder was left: $(ls -A "$scratch")"
}

# Whole replays in a window: the title menu shows as in the recorded run, the replay takes at least the
# time the recorded run spent on it (a replay as fast as it can go would take a fraction of that), and
# it matches the recorded run.
gzip -c "$journal" > "$downloads/run-77.vxjournal.gz"
half=$(( $(stat -c %s "$journal") / 2 ))
{ head -c "$half" "$journal" | gzip -c; tail -c +$((half + 1)) "$journal" | gzip -c; } > "$downloads/two members"
for file in "$journal" "../downloads ü/run-77.vxjournal.gz" "../downloads ü/two members"; do
  t0=$(date +%s.%N)
  watch --watch "$file"
  wait_window
  wait_title
  expect_exit 0 20
  took=$(echo "$(date +%s.%N) - $t0" | bc)
  gt "$took" 1.5 || fail "$file: the watch took $took s, less than the recorded run's time on the title menu"
  grep -qx "Vextrallis replay: [0-9]* frames matched the journal (draw-list hash $hash)" "$CASE_DIR/stderr.txt" ||
    { cat "$CASE_DIR/stderr.txt" >&2; fail "$file: the watch did not match the journal"; }
  untouched "$file"
  echo "$file: $(grep '^Vextrallis replay' "$CASE_DIR/stderr.txt") in $took s"
done

# Refused before the game starts: status 2 and one line, saying $2.
refused() {  # $1 what, $2 expected text, then the arguments
  local what=$1 text=$2 status
  shift 2
  watch "$@"
  set +e; wait "$GAME_PID"; status=$?; set -e
  GAME_PID=
  [ "$status" = 2 ] || { cat "$CASE_DIR/stderr.txt" >&2; fail "$what: status $status, expected 2"; }
  [ "$(wc -l < "$CASE_DIR/stderr.txt")" = 1 ] || { cat "$CASE_DIR/stderr.txt" >&2; fail "$what: not one line"; }
  grep -qF -- "$text" "$CASE_DIR/stderr.txt" || { cat "$CASE_DIR/stderr.txt" >&2; fail "$what: the message does not say '$text'"; }
  untouched "$what"
  echo "$what: $(cat "$CASE_DIR/stderr.txt")"
}
# Another version of the game: the game identity (after the mark, the version and the build identity,
# each text a length byte of twice its length and its characters) made all zeros.
idlen=$(( $(od -An -tu1 -j10 -N1 "$journal") / 2 ))
build=$(dd if="$journal" bs=1 skip=11 count="$idlen" 2>/dev/null)
glen=$(( $(od -An -tu1 -j$((11 + idlen)) -N1 "$journal") / 2 ))
other=$(printf '0%.0s' $(seq "$glen"))
{ head -c $((12 + idlen)) "$journal"; printf '%s' "$other"; tail -c +$((13 + idlen + glen)) "$journal"; } |
  gzip -c > "$downloads/run-78.vxjournal.gz"
refused "another version of the game" \
  "Vextrallis replay: ../downloads ü/run-78.vxjournal.gz was recorded by another version of the game, $other (build $build); this is $("$GAME" --game-identity) (build $("$GAME" --build-identity))," \
  --watch "../downloads ü/run-78.vxjournal.gz"
head -c 100 "$downloads/run-77.vxjournal.gz" > "$downloads/cut.vxjournal.gz"
refused "cut gzip file" "../downloads ü/cut.vxjournal.gz is a gzip file cut short" --watch "../downloads ü/cut.vxjournal.gz"
refused "missing file" "cannot read missing.vxjournal: No such file or directory" --watch missing.vxjournal
refused "no file" "--watch takes one journal" --watch

# The window closed while it plays: the replay ends there with status 5, saying so.
watch --watch "$journal"
wait_window
sleep 0.5
"$E2E_BUILD/tests/vx_x_close" "$WIN"
expect_exit 5 5
grep -q "^Vextrallis replay: the window was closed in frame [0-9]*; the replay matched the journal up to there$" \
  "$CASE_DIR/stderr.txt" || { cat "$CASE_DIR/stderr.txt" >&2; fail "closing the window: no line saying so"; }
untouched "window closed"
echo "window closed: $(cat "$CASE_DIR/stderr.txt")"

# Ended from outside while it plays: the replay ends with it, and the scratch folder goes.
watch --watch "$journal"
wait_window
kill -TERM "$GAME_PID"
expect_exit 143 10
untouched "ended by SIGTERM"
echo "ended by SIGTERM: status 143, the scratch folder removed"
