#!/usr/bin/env bash
# The real game in a virtual X display records a game played with real key
# presses (start, walk, jump, throw, a life lost, given up); the driver then
# plays the replay it wrote and checks every recorded hash.
set -euo pipefail
game="$1"
driver="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/window_session.sh"
cp "$game" "$work/zenkubo-vs-tarupon"
cp "$(dirname "$0")/window_session.sh" "$work/"
export HOME="$work" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy TEMP="$work"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$HOME"
. ./window_session.sh
zk_open_game
sleep 1
xdotool key --window "$window" space
sleep 2
xdotool key --window "$window" x
sleep 1
xdotool keydown --window "$window" Right; sleep 0.8; xdotool keyup --window "$window" Right
xdotool keydown --window "$window" Up; sleep 0.5; xdotool keyup --window "$window" Up
xdotool key --window "$window" x
sleep 0.5
xdotool keydown --window "$window" Left; sleep 0.6; xdotool keyup --window "$window" Left
xdotool key --window "$window" v
sleep 4
xdotool key --window "$window" x
sleep 1
xdotool key --window "$window" Escape
sleep 4
xdotool key --window "$window" Escape
zk_await_end "game did not close on Escape"
SESSION

zk_in_xvfb "$work/session.sh"
replays=("$work"/data/zenkubo-vs-tarupon/replays/*.zkr)
[ "${#replays[@]}" -eq 1 ] && [ -f "${replays[0]}" ] || { echo "expected one replay, found: ${replays[*]}"; exit 1; }
out="$("$driver" --play "${replays[0]}")"
echo "$out"
case "$out" in
  "replay verified: "*", scene 1, score "*) ;;
  *) echo "replay not verified"; exit 1 ;;
esac

# The same replay played in the window: at the game's speed (still playing
# after three seconds), Esc ends it at the title, and the player's own
# settings file is left as it was.
cp "$work/zenkubo-vs-tarupon.ini" "$work/settings-before"
cat >"$work/playback.sh" <<PLAYBACK
set -euo pipefail
cd "\$HOME"
. ./window_session.sh
zk_open_game --play "${replays[0]}"
sleep 3
kill -0 "\$pid"
xdotool key --window "\$window" Escape
sleep 4
xdotool key --window "\$window" Escape
zk_await_end "playback did not end at the title"
PLAYBACK
zk_in_xvfb "$work/playback.sh"
cmp -s "$work/zenkubo-vs-tarupon.ini" "$work/settings-before" || { echo "playback changed the player's settings"; exit 1; }
[ "$(ls "$work"/data/zenkubo-vs-tarupon/replays/*.zkr | wc -l)" -eq 1 ] || { echo "the playback was recorded"; exit 1; }
echo "replay window test passed"
