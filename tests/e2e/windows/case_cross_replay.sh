# One run, any platform. A keyboard session recorded by the Linux build (a run on Normal quit from the
# pause menu, which files it) replays under Wine with the Windows build, headless and in a window, to the
# same draw-list hash and state file. A keyboard run on Hard recorded by the Windows build, filed, replays
# headless on Linux to the same hash and state file, and its replay's report files the same score. When
# the test command's soak left its journal (SOAK_JOURNAL, with the state file it ended with beside it as
# SOAK_JOURNAL.state and its hash in SOAK_JOURNAL.hash), that journal replays on the Windows build too.
source "$(dirname "$0")/lib.sh"
linux_game=$REPO_DIR/build/vextrallis
[ -x "$linux_game" ] || fail "no Linux game in $REPO_DIR/build"
wine_up
game=$CASE_DIR/game
game_folder "$game"
[ "$(wine "$game/vextrallis.exe" --game-identity 2>/dev/null | tr -d '\r')" = "$("$linux_game" --game-identity)" ] ||
  fail "the two builds are not the same game: $(wine "$game/vextrallis.exe" --game-identity 2>/dev/null) / $("$linux_game" --game-identity)"

# The Linux game's window in the case's X server: a top-level window of its own (no Wine frame); keys go
# to it directly.
linux_window() {
  local t0
  t0=$(now)
  WIN=
  while [ -z "$WIN" ]; do
    WIN=$(xdotool search --name '^Vextrallis$' 2>/dev/null | head -n1 || true)
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || game_ended "before its window opened"
    gt "$(since "$t0")" 30 && fail "no Linux game window within 30 s"
    sleep 0.1
  done
  CLIENT=$WIN
  xdotool mousemove --window "$WIN" 320 240
  xdotool windowfocus "$WIN" 2>/dev/null || true
}
recorded_hash() { err_text | sed -n 's/^Vextrallis journal: .* written (draw-list hash \([0-9a-f]*\))$/\1/p'; }
replayed_hash() { err_text | sed -n 's/^Vextrallis replay: [0-9]* frames matched the journal (draw-list hash \([0-9a-f]*\))$/\1/p'; }

# --- Recorded on Linux, replayed on Windows -------------------------------------------------------------
mkdir "$CASE_DIR/linux"
state make opt5=2 > "$CASE_DIR/linux/.trazelstate"
(cd "$CASE_DIR/linux" && exec env ALSOFT_DRIVERS=null VX_RECORD=session.journal "$linux_game") >"$STDOUT" 2>"$STDERR" &
GAME_PID=$!
linux_window
menu_ready 20
quit_run
press Escape
expect_exit 0 10
hash=$(recorded_hash)
[ -n "$hash" ] || { err_text >&2; fail "the Linux recording did not report its journal"; }
echo "Linux journal: $(stat -c %s "$CASE_DIR/linux/session.journal") bytes, draw-list hash $hash"

mkdir "$CASE_DIR/on-windows"
replay_headless "$CASE_DIR/on-windows" "$(winpath "$CASE_DIR/linux/session.journal")"
echo "headless on Windows: status $status; $(err_text | grep '^Vextrallis replay' | tr '\n' ' ')"
[ "$status" = 0 ] || { err_text >&2; fail "the Windows build's headless replay of the Linux journal ended with $status"; }
[ "$(replayed_hash)" = "$hash" ] || { err_text >&2; fail "the Windows build's headless replay did not match"; }
err_text | grep -q "^Vextrallis replay: .* was recorded by build [0-9a-f]*; this is build [0-9a-f]* of the same game" ||
  fail "the replay did not say another build recorded the journal"
cmp "$CASE_DIR/on-windows/.trazelstate" "$CASE_DIR/linux/.trazelstate" || fail "the Windows replay wrote another state file"

mkdir "$CASE_DIR/on-windows-window"
GAME_EXE=$game/vextrallis.exe start_game "$CASE_DIR/on-windows-window" ALSOFT_DRIVERS=null \
  VX_REPLAY="$(winpath "$CASE_DIR/linux/session.journal")"
wait_window
wait_title 20
expect_exit 0 90
echo "in a window on Windows: $(err_text | grep 'frames matched')"
[ "$(replayed_hash)" = "$hash" ] || { err_text >&2; fail "the Windows build's replay in a window did not match"; }
cmp "$CASE_DIR/on-windows-window/.trazelstate" "$CASE_DIR/linux/.trazelstate" ||
  fail "the Windows replay in a window wrote another state file"

# --- Recorded on Windows (a filed run on Hard), replayed on Linux ---------------------------------------
state make opt5=2 last3=-1,-1,-1,-1,-1,-1,-1,-1,-1,-1 > "$game/.trazelstate"
start_game "$game" ALSOFT_DRIVERS=null VX_RECORD=hard.journal
wait_window
menu_ready
press Down  # the wheel turns from Normal to Hard
sleep 0.5
start_run
sleep 0.5
key_down z
press Up Up Down Down
key_up z
press Escape
wait_screen is_paused 5 || fail "no pause menu after Escape"
sleep 0.4
press Up Return
menu_ready
press Escape
expect_exit 0 10
filed=$(state get "$game/.trazelstate" last3)
filed=${filed%%,*}
[ "$filed" != -1 ] || fail "the Windows run on Hard was not filed"
hash=$(recorded_hash)
[ -n "$hash" ] || { err_text >&2; fail "the Windows recording did not report its journal"; }
echo "Windows journal: $(stat -c %s "$game/hard.journal") bytes, draw-list hash $hash, Hard run filed with $filed"

mkdir "$CASE_DIR/on-linux"
set +e
(cd "$CASE_DIR/on-linux" && exec env -u DISPLAY VX_REPLAY="$game/hard.journal" VX_HEADLESS=1 \
   VX_REPLAY_REPORT="$CASE_DIR/on-linux/report" timeout 60 "$linux_game") >"$STDOUT" 2>"$STDERR"
status=$?
set -e
echo "headless on Linux: status $status; $(err_text | grep '^Vextrallis replay' | tr '\n' ' ')"
[ "$status" = 0 ] || { err_text >&2; fail "the Linux replay of the Windows journal ended with $status"; }
[ "$(replayed_hash)" = "$hash" ] || { err_text >&2; fail "the Linux replay did not match the Windows journal"; }
cmp "$CASE_DIR/on-linux/.trazelstate" "$game/.trazelstate" || fail "the Linux replay wrote another state file"
grep -q "^run 3 $filed " "$CASE_DIR/on-linux/report" ||
  { cat "$CASE_DIR/on-linux/report" >&2; fail "the Linux replay's report does not file the Hard run with $filed"; }

# --- The soak's journal on Windows ----------------------------------------------------------------------
if [ -n "${SOAK_JOURNAL:-}" ] && [ -f "$SOAK_JOURNAL" ]; then
  mkdir "$CASE_DIR/soak"
  replay_headless "$CASE_DIR/soak" "$(winpath "$SOAK_JOURNAL")"
  echo "the soak's journal on Windows: status $status; $(err_text | grep 'frames matched')"
  [ "$status" = 0 ] || { err_text | tail -n 3 >&2; fail "the soak's journal ended with $status on Windows"; }
  [ "$(replayed_hash)" = "$(cat "$SOAK_JOURNAL.hash")" ] || fail "the soak's journal did not match on Windows"
  if [ -f "$SOAK_JOURNAL.state" ]; then
    cmp "$CASE_DIR/soak/.trazelstate" "$SOAK_JOURNAL.state" || fail "the soak's replay on Windows wrote another state file"
  else
    [ ! -e "$CASE_DIR/soak/.trazelstate" ] || fail "the soak's replay on Windows wrote a state file the soak did not"
  fi
fi
soak_said=
[ -n "${SOAK_JOURNAL:-}" ] && [ -f "$SOAK_JOURNAL" ] && soak_said=", the soak's journal on Windows"
echo "cross replays: Linux -> Windows (headless, window), Windows Hard run -> Linux$soak_said"
