#!/usr/bin/env bash
# Measures what frames cost with the driver's --costs: each of the twenty
# scenes played by the computer (CONTINUE from the scene before, AUTO MODE),
# a bonus stage of each kind, the title in both styles with the demo, the
# panels and the ending. Prints one summary line per kind, and per layout for
# play frames, in copies of the back buffer:
#   scripts/frame-costs.sh [DRIVER] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
driver="$(realpath "${1:-build/zenkubo-vs-tarupon-headless}")"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"

keys() {  # keys MS NAME [MODIFIER]...: a key pressed at MS after the start
  local at=$((1000000 + $1)) name="$2"
  shift 2
  echo "$at key $name down $*"
  echo "$((at + 40)) key $name up"
}

# run NAME CLOCK UNTIL_MS SAVE_LINES: runs the driver on $out/NAME.keys
run() {
  local name="$1" clock="$2" until="$3" save="$4" dir="$out/$1"
  mkdir -p "$dir"
  if [ -n "$save" ]; then printf '[GAME]\nTESTMODE=True\n[SAVE]\n%b' "$save" >"$dir/game.ini"; fi
  TEMP="$dir" "$driver" --ini "$dir/game.ini" --clock "$clock" --until $((clock + until)) \
    --input "$out/$name.keys" --costs "$dir/costs.txt" >"$dir/out.txt"
}

continue_keys() { keys 100 Down; keys 200 Space; }

jobs=()
for scene in $(seq 1 19); do
  { continue_keys; keys 400 A shift; } >"$out/scene-$scene.keys"
  run "scene-$scene" 1000000 20000 "STAGE=$((scene - 1))\n" &
  jobs+=($!)
  if [ $((scene % 4)) -eq 0 ]; then wait "${jobs[@]}"; jobs=(); fi
done
# Scene 20 with the enemies' shots off and the fire magic bought over and
# over, so that the final boss falls and the ending plays.
{ continue_keys; keys 300 Space; keys 500 A shift; keys 600 5
  for t in $(seq 1000 1500 70000); do keys "$t" K; done; } >"$out/scene-20.keys"
run scene-20 1000000 70000 "STAGE=19\nNINJAS=9\nSCORE=99999999\nWEAPON=1\nWEAPON1LVL=8\nKELMODOLVL=3\n" &
jobs+=($!)
{ continue_keys; keys 400 Space; keys 3000 A shift; } >"$out/bonus-jewels.keys"
run bonus-jewels 1000000 20000 "STAGE=5\nTAMA=3\n" &
jobs+=($!)
{ continue_keys; keys 400 Space; keys 3000 A shift; } >"$out/bonus-duel.keys"
run bonus-duel 1000000 20000 "STAGE=15\nTAMA=3\nKELMODOLVL=2\n" &
jobs+=($!)
# Layout 7: scene 17 with nine lives.
{ continue_keys; keys 400 A shift; } >"$out/scene-17-nine-lives.keys"
run scene-17-nine-lives 1000000 20000 "STAGE=16\nNINJAS=9\n" &
jobs+=($!)
wait "${jobs[@]}"
jobs=()
# Scene 10 ended by hand: its tally and the interlude.
{ continue_keys; keys 400 A shift; keys 4000 A shift; keys 4100 C shift; } >"$out/interlude.keys"
run interlude 1000000 24000 "STAGE=9\n" &
jobs+=($!)
# The last life lost: the game-over screen.
{ continue_keys; keys 400 Space; keys 3000 V; } >"$out/game-over.keys"
run game-over 1000000 12000 "STAGE=3\nNINJAS=0\n" &
jobs+=($!)
: >"$out/title-rays.keys"
: >"$out/title-sunset.keys"
run title-rays 1000000 30000 "" &
jobs+=($!)
run title-sunset 2000000 30000 "" &
jobs+=($!)
# The cheat shop and the settings panel, each shown for five seconds of play.
{ continue_keys; keys 400 Space; keys 1000 C; keys 6000 C; keys 6500 Tab; keys 11500 Tab; } >"$out/panels.keys"
run panels 1000000 12000 "STAGE=1\n" &
jobs+=($!)
wait "${jobs[@]}"


# Per-frame ratios, then the median and p95 of each kind (and play layout).
cat "$out"/*/costs.txt | awk '$1 !~ /^#/ && $5 > 0 {
    print $2, $4 / $5
    if ($2 == "play" || $2 == "bonus") print $2 "-" $3, $4 / $5
  }' | sort -k1,1 -k2,2g | awk '
  function flush() {
    if (n == 0) return
    m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    p = int((n * 95 + 99) / 100)
    printf "# %s median %.2f p95 %.2f copies over %d frames\n", kind, m, v[p], n
  }
  $1 != kind { flush(); kind = $1; n = 0 }
  { v[++n] = $2 }
  END { flush() }'
echo "# per-frame lines in $out/*/costs.txt"
