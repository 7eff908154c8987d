# `vextrallis.exe --watch FILE` on Windows, with a path beyond any ANSI code page: a session recorded in a
# folder "Jürgen 日本" is gzip-compressed as the score server's board sends it, into "Downloads ü 再生",
# and watched from a player's folder that holds a state file of its own. The replay shows in a window,
# matches the recorded run and ends with 0; the player's folder is left as it was and no scratch folder
# stays in the prefix. A journal of another version of the game is refused with status 2 and one line naming
# both games and builds, before any window opens.
source "$(dirname "$0")/lib.sh"
wine_up
home="$CASE_DIR/Jürgen 日本"
game=$home/game
game_folder "$game"
start_game "$game" ALSOFT_DRIVERS=null VX_RECORD="$(winpath "$home/session.vxjournal")"
wait_window
menu_ready
press Escape
expect_exit 0 5
hash=$(err_text | sed -n 's/^Vextrallis journal: .* written (draw-list hash \([0-9a-f]*\))$/\1/p')
[ -n "$hash" ] || { err_text >&2; fail "the recording did not report its journal"; }

downloads="$home/Downloads ü 再生"
player="$home/player"
mkdir "$downloads" "$player"
gzip -c "$home/session.vxjournal" > "$downloads/run-77.vxjournal.gz"
echo "a player's own state" > "$player/.trazelstate"
# A watch of Windows path $1 from the player's folder; sets status once it ended.
watch() {
  (cd "$player" && exec env ALSOFT_DRIVERS=null wine "$game/vextrallis.exe" --watch "$1") >"$STDOUT" 2>"$STDERR" &
  GAME_PID=$!
}
untouched() {
  [ "$(cat "$player/.trazelstate")" = "a player's own state" ] || fail "$1: the player's state file changed"
  [ "$(ls -A "$player")" = ".trazelstate" ] || fail "$1: the player's folder now holds $(ls -A "$player" | paste -sd ' ')"
  local left
  left=$(find "$VX_WINE_DIR" -name 'vextrallis-watch.*' 2>/dev/null | head -n 3)
  [ -z "$left" ] || fail "$1: a scratch folder was left: $left"
}

watch "$(winpath "$downloads/run-77.vxjournal.gz")"
wait_window
expect_exit 0 60
err_text | grep -qx "Vextrallis replay: [0-9]* frames matched the journal (draw-list hash $hash)" ||
  { err_text >&2; fail "the watch did not match the journal"; }
untouched "watch"
echo "watch: $(err_text | grep '^Vextrallis replay')"

# Another version of the game: the game identity (after the mark, the version and the build identity,
# each text a length byte of twice its length and its characters) made all zeros.
journal=$home/session.vxjournal
idlen=$(( $(od -An -tu1 -j10 -N1 "$journal") / 2 ))
build=$(dd if="$journal" bs=1 skip=11 count="$idlen" 2>/dev/null)
glen=$(( $(od -An -tu1 -j$((11 + idlen)) -N1 "$journal") / 2 ))
other=$(printf '0%.0s' $(seq "$glen"))
{ head -c $((12 + idlen)) "$journal"; printf '%s' "$other"; tail -c +$((13 + idlen + glen)) "$journal"; } |
  gzip -c > "$downloads/run-78.vxjournal.gz"
identity=$(wine "$game/vextrallis.exe" --build-identity 2>/dev/null | tr -d '\r')
game_identity=$(wine "$game/vextrallis.exe" --game-identity 2>/dev/null | tr -d '\r')
watch "$(winpath "$downloads/run-78.vxjournal.gz")"
expect_exit 2 60
[ "$(err_text | wc -l)" = 1 ] || { err_text >&2; fail "another version of the game: not one line"; }
err_text | grep -qF "run-78.vxjournal.gz was recorded by another version of the game, $other (build $build); this is $game_identity (build $identity)," ||
  { err_text >&2; fail "another version of the game: the message does not name both games and builds"; }
untouched "another version of the game"
echo "another version of the game: $(err_text)"
