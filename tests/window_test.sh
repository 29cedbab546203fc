#!/usr/bin/env bash
# The real game in a virtual X display: it opens its window with its caption,
# refuses a second copy, starts a game on a real key press, walks and jumps,
# and closes on Escape. The screenshots are left in OUT_DIR.
set -euo pipefail
game="$1"
out="${2:-window-test-output}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/window_session.sh"
cp "$game" "$work/zenkubo-vs-tarupon"
cp "$(dirname "$0")/window_session.sh" "$work/"
export HOME="$work" XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$HOME"
. ./window_session.sh
zk_open_game
name="$(xprop -id "$window" _NET_WM_NAME)"
[ "$name" = '_NET_WM_NAME(UTF8_STRING) = "ゼンクボvsタルポン（＾＾） v1.0.0"' ] || { echo "caption is $name"; exit 1; }
# A second copy ends at once without a window.
timeout 10 ./zenkubo-vs-tarupon || { echo "second copy did not end cleanly"; exit 1; }
[ "$(xdotool search --onlyvisible --name 'zenkubo|ゼンクボ' | sort -u | wc -l)" -le 1 ] || { echo "second window"; exit 1; }
sleep 1
import -window root "$OUT/title.png"
xdotool key --window "$window" space
sleep 7
xdotool keydown --window "$window" Right; sleep 1; xdotool keyup --window "$window" Right
xdotool keydown --window "$window" Up; sleep 0.6; xdotool keyup --window "$window" Up
sleep 0.3
import -window root "$OUT/play.png"
xdotool key --window "$window" Escape
sleep 3
xdotool key --window "$window" Escape
zk_await_end "game did not close on Escape"
grep -q '^HISCORE=' zenkubo-vs-tarupon.ini || { echo "settings not written at close"; exit 1; }
SESSION

export OUT="$out"
zk_in_xvfb "$work/session.sh"
for shot in title play; do
  colours="$(convert "$out/$shot.png" -format %k info:)"
  [ "$colours" -gt 40 ] || { echo "$shot screenshot is nearly blank ($colours colours)"; exit 1; }
done
echo "window test passed"
