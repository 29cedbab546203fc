#!/usr/bin/env bash
# Plays the whole game under AddressSanitizer and UndefinedBehaviorSanitizer
# (with the standard library's assertions) for about a given number of frames
# (default 100000): every scene from CONTINUE with AUTO MODE, both kinds of
# bonus stage, the attract demo, the ending, and random key play. Reports the
# frames played and every finding with the files and the command that
# reproduce it. Not part of scripts/test.sh.
# Usage: scripts/soak.sh [FRAMES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
frames="${1:-100000}"
seed="${2:-1}"
zk_install_packages
zk_install_packages $ZK_TEST_PACKAGES
zk_build build-asan -DCMAKE_BUILD_TYPE=Debug -DZK_BUILD_TESTS=ON -DZK_SANITIZE=ON >/dev/null
driver="$PWD/build-asan/zenkubo-vs-tarupon-headless"
soak="$PWD/build-asan/soak"
rm -rf "$soak"
mkdir -p "$soak/runs" "$soak/findings"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

start=1000000
runs=28  # 20 scenes, 2 bonus stages, the demo, the ending, 4 of random play
# Each run gets an equal share of the frames (34 ms each in play).
share=$(((frames + runs - 1) / runs))
until_ms=$((start + 34 * share))
key() { # MS NAME [shift]: a press of 40 ms
  echo "$1 key $2 down ${3:-}"
  echo "$(($1 + 40)) key $2 up"
}
# Title: CONTINUE, Space; then AUTO MODE (Shift+A) at once, which skips the card.
continue_in_auto() {
  key $((start + 500)) Down
  key $((start + 1000)) Space
  key $((start + 1200)) A shift
}

# make_run NAME INI-TEXT: a run folder with its settings file; the key script
# is written by the caller to $run/keys.txt.
make_run() {
  run="$soak/runs/$1"
  mkdir -p "$run"
  printf '%b' "$2" >"$run/game.ini"
  cp "$run/game.ini" "$run/game.ini.orig"
  : >"$run/keys.txt"
}

names=()
# Every scene from CONTINUE in auto mode.
for scene in $(seq 1 20); do
  make_run "scene-$scene" "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=$((scene - 1))\r\nWEAPON=$((scene % 5))\r\nWEAPON$((scene % 5))LVL=$((scene % 3 == 0 ? 8 : 2))\r\n"
  continue_in_auto >"$run/keys.txt"
  names+=("scene-$scene")
done
# The early and the late bonus stage.
for scene in 5 15; do
  make_run "bonus-after-$scene" "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=$scene\r\nTAMA=3\r\nKELMODOLVL=2\r\n"
  continue_in_auto >"$run/keys.txt"
  names+=("bonus-after-$scene")
done
# The attract demo and the late-scene demos, from an idle title.
make_run demo "[GAME]\r\nTESTMODE=True\r\n"
names+=(demo)
# The ending: scene 20 with the collision and enemy-weapon layers off, so the
# pilot wins; the ending then runs on.
make_run ending "[GAME]\r\nTESTMODE=True\r\n[SAVE]\r\nSTAGE=19\r\nWEAPON=0\r\nWEAPON0LVL=8\r\n"
{
  continue_in_auto
  key $((start + 1500)) 4
  key $((start + 1600)) 5
} >"$run/keys.txt"
names+=(ending)
# Random key play from random scenes.
RANDOM=$seed
# No Escape: on the title it would end the run.
keys=(Left Right Up Down Z X Z X Left Right Up Down C O W K U L G E B F M N H V Tab Q 0 1 2 3 4 5 6 7 8 9 Space)
for n in 1 2 3 4; do
  make_run "random-$seed-$n" "[GAME]\r\nTESTMODE=$((n % 2 == 0 ? 1 : 0))\r\n[SAVE]\r\nSTAGE=$((RANDOM % 20))\r\nTAMA=$((RANDOM % 4))\r\n"
  {
    key $((start + 500)) Down
    key $((start + 1000)) Space
    t=$((start + 1200))
    while [ "$t" -lt "$until_ms" ]; do
      k=${keys[$((RANDOM % ${#keys[@]}))]}
      hold=$((30 + RANDOM % 400))
      mod=""
      [ $((RANDOM % 8)) -eq 0 ] && mod=shift
      echo "$t key $k down $mod"
      echo "$((t + hold)) key $k up"
      [ $((RANDOM % 10)) -eq 0 ] && echo "$t mouse $([ $((RANDOM % 2)) -eq 0 ] && echo left || echo right) down" &&
        echo "$((t + hold)) mouse left up" && echo "$((t + hold)) mouse right up"
      t=$((t + 50 + RANDOM % 600))
    done
  } >"$run/keys.txt"
  names+=("random-$seed-$n")
done

play() {
  local run="$1"
  (cd "$run" && TEMP="$run" "$2" --ini "$run/game.ini" --input "$run/keys.txt" --until "$3" \
    >"$run/out.txt" 2>"$run/err.txt") || echo "exit $?" >>"$run/err.txt"
}
export -f play
printf '%s\n' "${names[@]}" |
  xargs -P "$(zk_jobs)" -I{} bash -c 'play "$1/{}" "$2" "$3"' _ "$soak/runs" "$driver" "$until_ms"

total=0
findings=0
for name in "${names[@]}"; do
  run="$soak/runs/$name"
  played=$(sed -n 's/^frames \([0-9]*\).*/\1/p' "$run/out.txt" | tail -n 1)
  total=$((total + ${played:-0}))
  if [ -s "$run/err.txt" ] || [ -z "$played" ]; then
    findings=$((findings + 1))
    mkdir -p "$soak/findings/$name"
    cp "$run/game.ini.orig" "$soak/findings/$name/game.ini"
    cp "$run/keys.txt" "$run/err.txt" "$soak/findings/$name/"
    echo "FINDING in $name:"
    grep -m 3 -E "ERROR|runtime error|Assertion|exit" "$run/err.txt" || head -n 3 "$run/err.txt"
    echo "  reproduce: cp $soak/findings/$name/game.ini /tmp/z.ini && $driver --ini /tmp/z.ini" \
      "--input $soak/findings/$name/keys.txt --until $until_ms"
  fi
done
echo "soak: ${#names[@]} runs, $total frames played, $findings findings"
[ "$findings" -eq 0 ]
