#!/usr/bin/env bash
# Opens a downloaded journal the way a file manager does on a double-click, for a game installed into a
# prefix ($1, whose share/ the desktop reads as its data home): a short session is recorded with the
# installed launcher, gzip-compressed as the score server's board sends it (run-77.vxjournal.gz), and
# opened with `gio open`, which picks the default application of the file's type. The game's window must
# show the replay and go by itself once it ends, the replay must match the recorded session, and the
# folder the file was opened from must be left as it was.
set -euo pipefail
prefix=$1
launcher="$prefix/bin/vextrallis"
E2E_BUILD=$(dirname "$launcher")
source "$(dirname "$0")/lib.sh"
GAME=$launcher
start_x
new_case
# The desktop of a player whose data home is the prefix's share folder, with no settings of their own.
export XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME="$CASE_DIR/config"
mkdir "$CASE_DIR/config" "$CASE_DIR/downloads"

start_recorded_game "$CASE_DIR/session.vxjournal"
wait_window
wait_title 10
sleep 1
press Escape
expect_exit 0 5
hash=$(sed -n 's/^Vextrallis journal: .* written (draw-list hash \([0-9a-f]*\))$/\1/p' "$CASE_DIR/stderr.txt")
[ -n "$hash" ] || { cat "$CASE_DIR/stderr.txt" >&2; fail "the recording did not report its journal"; }
gzip -c "$CASE_DIR/session.vxjournal" > "$CASE_DIR/downloads/run-77.vxjournal.gz"

cd "$CASE_DIR/downloads"
type=$(gio info -a standard::content-type run-77.vxjournal.gz | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-vextrallis-journal ] || fail "the desktop takes run-77.vxjournal.gz for $type"
# The game started by gio writes where gio does.
gio open run-77.vxjournal.gz >"$CASE_DIR/opened.txt" 2>&1 || { cat "$CASE_DIR/opened.txt" >&2; fail "gio open failed"; }
for _ in $(seq 100); do
  WIN=$(xdotool search --name '^Vextrallis$' 2>/dev/null | head -n1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { cat "$CASE_DIR/opened.txt" >&2; fail "opening the journal showed no game window"; }
for _ in $(seq 200); do
  xdotool search --name '^Vextrallis$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^Vextrallis$' >/dev/null 2>&1 && fail "the replay's window did not go within 20 s"
# The replay's last line comes as its process ends, a moment after the window.
for _ in $(seq 50); do
  grep -q '^Vextrallis replay' "$CASE_DIR/opened.txt" && break
  sleep 0.1
done
grep -qx "Vextrallis replay: [0-9]* frames matched the journal (draw-list hash $hash)" "$CASE_DIR/opened.txt" ||
  { cat "$CASE_DIR/opened.txt" >&2; fail "the replay opened from the desktop did not match the journal"; }
[ "$(ls -A)" = run-77.vxjournal.gz ] || fail "the folder the journal was opened from now holds $(ls -A | paste -sd ' ')"
echo "opened from the desktop: $(grep '^Vextrallis replay' "$CASE_DIR/opened.txt")"
