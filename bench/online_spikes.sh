#!/usr/bin/env bash
# The longest update of the real game while its online client uploads a run, against the same run played
# offline, in one run on this machine. Each round plays one run on Normal (fired at and steered for
# RUN_SECONDS, default 10, then quit from the pause menu, which files it) and waits HOLD_SECONDS (default 6)
# on the title: offline, then with online scores on against a score server on the loopback address, whose
# client sends the run-filed notice, gzips the journal and uploads it, and fetches the verdict while the
# title runs. The game's statistics line gives the longest update of each quarter second (wall time); the
# figures are the longest over the whole session and over the stretch from the run's filing to the end.
# The server runs at the lowest priority, so its replay of the upload does not take the game's processor.
# ROUNDS (default 3) rounds alternate offline and online; each figure is the largest over the rounds.
# Usage: bench/online_spikes.sh [build dir] (needs vextrallis and vextrallis-scores built there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export E2E_BUILD=$(cd "${1:-build}" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/scores_lib.sh"
rounds=${ROUNDS:-3}
hold=${HOLD_SECONDS:-6}
export RUN_SECONDS=${RUN_SECONDS:-10}

start_x
new_case
printf '[general]\ndrivers=null\n' > "$CASE_DIR/alsoft.conf"
start_scores_server "$CASE_DIR/server.txt" --db "sqlite:$CASE_DIR/scores.db" --scratch "$CASE_DIR"
renice -n 19 -p "$SERVER_PID" >/dev/null   # its replays, started later, inherit it

# The statistics lines printed after the run was filed start at this line of the game's output.
filed_line=0
mark_filed() { filed_line=$(($(wc -l < "$CASE_DIR/stdout.txt") + 1)); }
hold_title() { sleep "$hold"; }
# The longest update_max_ms of the statistics lines from line $1 on.
longest_from() {
  tail -n +"$1" "$CASE_DIR/stdout.txt" |
    awk '/^stats t=/ { for (i = 1; i <= NF; i++) if ($i ~ /^update_max_ms=/) { v = substr($i, 15) + 0; if (v > m) m = v } }
         END { printf "%.2f", m }'
}

declare -A whole=() after=()
for round in $(seq "$rounds"); do
  for mode in offline online; do
    online=()
    [ $mode = online ] && online=(VX_SCORES_URL="$SERVER_URL" VX_SCORES_NAME=bench)
    RUN_FILED_HOOK=mark_filed RUN_TITLE_HOOK=hold_title \
      play_run ALSOFT_CONF="$CASE_DIR/alsoft.conf" VX_STATS=0.25 "${online[@]}"
    w=$(longest_from 1) a=$(longest_from "$filed_line")
    gt "$w" "${whole[$mode]:-0}" && whole[$mode]=$w
    gt "$a" "${after[$mode]:-0}" && after[$mode]=$a
    cp "$CASE_DIR/stdout.txt" "$CASE_DIR/stdout-$mode-$round.txt"
  done
done
# Every online run reached the server: its verdict filed it on the board.
for _ in $(seq 120); do
  ranked=$(curl -fsS "$SERVER_URL/api/v1/scores?difficulty=2&limit=100" | json '["scores"].__len__()')
  [ "$ranked" = "$rounds" ] && break
  sleep 0.5
done
[ "$ranked" = "$rounds" ] || fail "the server ranked $ranked of the $rounds online runs"

echo "longest update, ms (wall time; largest over $rounds rounds; $RUN_SECONDS s runs on Normal, $hold s on the title after):"
printf '  offline: whole session %6s   from the filing on %6s\n' "${whole[offline]}" "${after[offline]}"
printf '  online:  whole session %6s   from the filing on %6s   (notice, gzip, upload and verdict)\n' \
  "${whole[online]}" "${after[online]}"
printf '  a frame lasts %.2f ms\n' "$(awk 'BEGIN { print 1000 / 60 }')"
