#!/usr/bin/env bash
# The real game under Xvfb (1920 x 1080) with the openbox window manager,
# driven by xdotool and checked on screenshots. One scenario per run:
#   scale       the window opens at factor 2; resizes keep a whole factor, centred
#   fullscreen  each full-screen style fills the screen as it says; Alt+Enter
#               twice restores the window
#   pause       P and focus loss pause (picture and sound stand), P resumes;
#               volumes of 0 silence the game
#   nodisplay   no display: one line and exit 1 within two seconds; --help,
#               --version and a refused option
# The screenshots are left in OUT_DIR.
set -euo pipefail
game="$1"
scenario="$2"
out="${3:-window-port-test-output}/$scenario"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$game" "$work/zenkubo-vs-tarupon"
mkdir -p "$work/config" "$work/data" "$work/temp"
export HOME="$work" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  TEMP="$work/temp" OUT="$out"
cd "$work"

if [ "$scenario" = nodisplay ]; then
  start=$(date +%s%N)
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 10 ./zenkubo-vs-tarupon 2>err.txt >/dev/null || status=$?
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$status" -eq 1 ] || { echo "exit status $status without a display"; exit 1; }
  [ "$elapsed" -lt 2000 ] || { echo "took $elapsed ms without a display"; exit 1; }
  [ "$(wc -l <err.txt)" -eq 1 ] || { echo "not one line:"; cat err.txt; exit 1; }
  grep -q '^zenkubo-vs-tarupon: cannot open a window: .' err.txt || { echo "message is: $(cat err.txt)"; exit 1; }
  # The lock of the failed start does not block the next one.
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY ./zenkubo-vs-tarupon 2>err.txt || status=$?
  grep -q 'cannot open a window' err.txt || { echo "second start: $(cat err.txt)"; exit 1; }
  ./zenkubo-vs-tarupon --help >help.txt
  grep -q '^usage: zenkubo-vs-tarupon' help.txt || { echo "no usage"; exit 1; }
  [ "$(./zenkubo-vs-tarupon --version)" = "zenkubo-vs-tarupon 1.0.0" ] || { echo "bad version"; exit 1; }
  status=0
  ./zenkubo-vs-tarupon --fullscreen 2>err.txt || status=$?
  [ "$status" -eq 2 ] && grep -q "unknown option '--fullscreen'" err.txt || { echo "option not refused ($status)"; exit 1; }
  echo "window port test nodisplay passed"
  exit 0
fi

cat >"$work/checks.sh" <<'CHECKS'
# Helpers over screenshots. rect = WxH+X+Y in the shot's pixels.
shot() { import -window "${2:-root}" "$OUT/$1.png"; }
# Every pixel outside the rectangle is black.
black_outside() {
  local file="$OUT/$1.png" rect="$2" max
  max="$(convert "$file" -fill black -draw "rectangle $(rect_corners "$rect")" -format '%[fx:maxima]' info:)"
  [ "$max" = 0 ] || { echo "$1: not black outside $rect ($max)"; return 1; }
}
rect_corners() {  # WxH+X+Y -> X0,Y0 X1,Y1
  local w h x y
  IFS='x+' read -r w h x y <<<"$1"
  echo "$x,$y $((x + w - 1)),$((y + h - 1))"
}
# The rectangle shows square blocks of factor x factor equal pixels.
square_pixels() {
  local file="$OUT/$1.png" rect="$2" factor="$3" w h x y diff
  IFS='x+' read -r w h x y <<<"$rect"
  convert "$file" -crop "$rect" +repage "$OUT/$1-crop.png"
  convert "$OUT/$1-crop.png" -sample "$((w / factor))x$((h / factor))!" -sample "${w}x${h}!" "$OUT/$1-blocks.png"
  diff="$(compare -metric AE "$OUT/$1-crop.png" "$OUT/$1-blocks.png" null: 2>&1 || true)"
  [ "$diff" = 0 ] || { echo "$1: $diff pixels break the ${factor}x$factor blocks in $rect"; return 1; }
}
# The picture (its non-black part) spans from the rectangle's left edge and
# stays inside it.
inside_from_left() {
  local file="$OUT/$1.png" rect="$2" w h x y bw bh bx by
  IFS='x+' read -r w h x y <<<"$rect"
  IFS='x+' read -r bw bh bx by <<<"$(convert "$file" -bordercolor black -border 1 -format '%@' info:)"
  bx=$((bx - 1)); by=$((by - 1))
  [ "$bx" -eq "$x" ] && [ "$by" -ge "$y" ] && [ $((bx + bw)) -le $((x + w)) ] && [ $((by + bh)) -le $((y + h)) ] ||
    { echo "$1: picture at ${bw}x$bh+$bx+$by, not from the left of $rect"; return 1; }
}
client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
wait_size() {  # window size, up to 5 s
  for _ in $(seq 1 50); do [ "$(client_size "$1")" = "$2" ] && return 0; sleep 0.1; done
  echo "window is $(client_size "$1"), not $2"; return 1
}
open_window() {  # the game with its window, on the title
  ./zenkubo-vs-tarupon 2>>"$OUT/stderr.txt" &
  pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1)"
  [ -n "$window" ] || { echo "no window"; return 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 1
}
same_crop() {  # two shots agree on a rectangle
  convert "$OUT/$1.png" -crop "$3" +repage "$OUT/$1-part.png"
  convert "$OUT/$2.png" -crop "$3" +repage "$OUT/$2-part.png"
  [ "$(compare -metric AE "$OUT/$1-part.png" "$OUT/$2-part.png" null: 2>&1 || true)" = 0 ]
}
start_game() {  # the game with its window, and a game in play
  open_window
  xdotool key --window "$window" space
  sleep 0.5
  xdotool key --window "$window" x
  sleep 1
}
end_game() {
  xdotool key --window "$window" Escape; sleep 1; xdotool key --window "$window" Escape
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then echo "game did not close"; kill "$pid"; return 1; fi
  wait "$pid"
}
CHECKS

case "$scenario" in
  scale)
    cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. ./checks.sh
openbox >/dev/null 2>&1 & sleep 1
start_game
wait_size "$window" 1036x886
shot window "$window"
square_pixels window 1036x886+0+0 2
# A second copy says so and ends.
./zenkubo-vs-tarupon 2>second.txt || { echo "second copy failed"; exit 1; }
grep -qx 'zenkubo-vs-tarupon: already running' second.txt || { echo "second copy said: $(cat second.txt)"; exit 1; }
# Resized: the largest whole factor that fits, centred on black.
xdotool windowsize --sync "$window" 1200 950; wait_size "$window" 1200x950; sleep 0.5
shot resized "$window"
black_outside resized 1036x886+82+32
square_pixels resized 1036x886+82+32 2
xdotool windowsize --sync "$window" 900 700; wait_size "$window" 900x700; sleep 0.5
shot small "$window"
black_outside small 518x443+191+128
inside_from_left small 518x443+191+128
end_game
grep -q '^SCALE=auto' zenkubo-vs-tarupon.ini || { echo "no [PORT] written back"; exit 1; }
# The mouse reaches the panel's controls through the factor: the right button
# opens the panel, a click on the FPS box (picture pixels 280..363 x 48..65)
# ticks it and no other box.
open_window
xdotool mousemove --window "$window" 500 400 click 3; sleep 0.7
shot panel "$window"
xdotool mousemove --window "$window" 600 112 click 1; sleep 0.7
shot ticked "$window"
same_crop panel ticked 166x34+560+96 && { echo "the click did not reach the FPS box"; exit 1; }
same_crop panel ticked 198x34+304+304 || { echo "the click reached another box"; exit 1; }
end_game
SESSION
    ;;
  fullscreen)
    cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. ./checks.sh
openbox >/dev/null 2>&1 & sleep 1
declare -A colours
for style in original integer aspect aspect-sharp; do
  printf '[PORT]\r\nFULLSCREEN_STYLE=%s\r\nFILTER=%s\r\n' "${style%-sharp}" \
    "$([ "$style" = aspect-sharp ] && echo sharp || echo nearest)" >zenkubo-vs-tarupon.ini
  start_game
  wait_size "$window" 1036x886
  xdotool key --window "$window" alt+Return
  wait_size "$window" 1920x1080; sleep 1
  shot "full-$style"
  case "$style" in
    original)  # the zoomed copy: 9.75/8 as wide as high, taller than the screen by the overscan
      black_outside full-original 1341x1080+289+0
      inside_from_left full-original 1341x1080+289+0 ;;
    integer)
      black_outside full-integer 1036x886+442+97
      square_pixels full-integer 1036x886+442+97 2 ;;
    aspect*)
      black_outside "full-$style" 1263x1080+328+0
      inside_from_left "full-$style" 1263x1080+328+0
      colours["$style"]="$(convert "$OUT/full-$style.png" -crop 1263x1080+328+0 -format %k info:)" ;;
  esac
  xdotool key --window "$window" alt+Return
  wait_size "$window" 1036x886; sleep 0.5
  shot "back-$style" "$window"
  square_pixels "back-$style" 1036x886+0+0 2
  end_game
done
# The sharp filter smooths the uneven fit; nearest sampling adds no colour.
[ "${colours[aspect-sharp]}" -gt $((2 * colours[aspect])) ] ||
  { echo "sharp gives ${colours[aspect-sharp]} colours, nearest ${colours[aspect]}"; exit 1; }
SESSION
    ;;
  pause)
    cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
. ./checks.sh
openbox >/dev/null 2>&1 & sleep 1
zero_since() {  # the audio written after byte $1 is silence
  local n=$(( $(stat -c %s audio.raw) - $1 ))
  [ "$n" -gt 0 ] || { echo "no audio written while paused"; return 1; }
  [ -z "$(tail -c +"$(($1 + 1))" audio.raw | head -c "$n" | od -An -v -tx1 | tr -d ' 0\n')" ]
}
# Volumes at 0 through the mixer: the title's music and sounds are silent.
printf '[PORT]\r\nMUSIC_VOLUME=0\r\nSOUND_VOLUME=0\r\n' >zenkubo-vs-tarupon.ini
start_game
sleep 1
zero_since 0 || { echo "sound at volume 0"; exit 1; }
end_game
rm zenkubo-vs-tarupon.ini
start_game
sleep 1
xdotool key --window "$window" p
sleep 0.5
shot paused1
mark=$(stat -c %s audio.raw)
sleep 3
shot paused2
[ "$(compare -metric AE "$OUT/paused1.png" "$OUT/paused2.png" null: 2>&1 || true)" = 0 ] ||
  { echo "the picture changed while paused"; exit 1; }
zero_since "$mark" || { echo "sound went on while paused"; exit 1; }
xdotool key --window "$window" p
sleep 1
shot resumed
[ "$(compare -metric AE "$OUT/paused2.png" "$OUT/resumed.png" null: 2>&1 || true)" != 0 ] || { echo "P did not resume"; exit 1; }
mark=$(stat -c %s audio.raw); sleep 3
zero_since "$mark" && { echo "no sound after resuming"; exit 1; }
# Another window takes the focus: play pauses.
xmessage -geometry 300x100+0+0 other &
other=$!
otherWindow="$(timeout 10 xdotool search --sync --onlyvisible --class xmessage | tail -n 1)"
[ -n "$otherWindow" ] || { echo "no other window"; exit 1; }
xdotool windowactivate --sync "$otherWindow" 2>/dev/null || true
sleep 0.5
shot unfocused1; sleep 2; shot unfocused2
[ "$(compare -metric AE "$OUT/unfocused1.png" "$OUT/unfocused2.png" null: 2>&1 || true)" = 0 ] ||
  { echo "play went on without the focus"; exit 1; }
kill "$other"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" p
sleep 1
end_game
SESSION
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
    ;;
  *)
    echo "unknown scenario $scenario"; exit 2 ;;
esac
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
xvfb-run -a -n "$((RANDOM % 4000 + 100))" -s "-screen 0 1920x1080x24" bash ${ZK_TRACE:+-x} "$work/session.sh"
echo "window port test $scenario passed"
