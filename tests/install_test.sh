#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs:
# the desktop entry and the AppStream metainfo pass their validators, the
# icons have their sizes, the manual pages format cleanly, the installed game
# opens its window with its icon under Xvfb and keeps its settings in the XDG
# folder (even though the prefix is writable), and CPack builds a .deb
# holding it all.
set -euo pipefail
build="$1"
id=io.github.zenkubo_vs_tarupon.ZenkuboVsTarupon
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop entry refused"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" ||
  { cat "$work/appstream.txt"; fail "metainfo refused"; }
grep -qx 'Icon=zenkubo-vs-tarupon' "$desktop" || fail "desktop entry names another icon"
exec_name="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$prefix/bin/$exec_name" ] || fail "desktop entry runs $exec_name, which is not installed"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zenkubo-vs-tarupon.png"
  [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
for page in zenkubo-vs-tarupon zenkubo-vs-tarupon-headless; do
  file="$prefix/share/man/man6/$page.6"
  warnings="$(groff -man -Tutf8 -ww -z "$file" 2>&1)" || fail "$page.6 does not format"
  [ -z "$warnings" ] || fail "$page.6: $warnings"
done

# The installed game in a virtual X display, with folders of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run" TEMP="$work/tmp" SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TEMP"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
"$PREFIX/bin/zenkubo-vs-tarupon" &
pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1)"
[ -n "$window" ] || { echo "no window"; kill "$pid"; exit 1; }
# The output is read whole before it is searched: grep -q leaving a pipe at
# its first match could kill xprop mid-write, failing the pipeline.
icons="$(xprop -id "$window" _NET_WM_ICON)"
grep -q 'Icon (64 x 64)' <<<"$icons" || { echo "window has no icon"; kill "$pid"; exit 1; }
sleep 1
xdotool key --window "$window" Escape
# Escape on the title quits; the settings are written on the way out.
timeout 10 tail --pid="$pid" -f /dev/null || { echo "game did not close on Escape"; kill "$pid"; exit 1; }
wait "$pid"
SESSION
# xvfb-run -a starts from a random display number, so that tests started at
# the same moment do not race for one; should Xvfb still not start on the
# display it picked, the run is tried again.
for attempt in 1 2 3; do
  if PREFIX="$prefix" xvfb-run -a -n "$((RANDOM % 4000 + 100))" -s "-screen 0 800x600x24" bash "$work/session.sh" \
    >"$work/session.txt" 2>&1; then
    break
  fi
  if [ "$attempt" -eq 3 ] || ! grep -q 'Xvfb failed to start' "$work/session.txt"; then
    cat "$work/session.txt"
    fail "installed game did not run"
  fi
  sleep 1
done
"$prefix/bin/zenkubo-vs-tarupon-headless" --until 1001000 >/dev/null || fail "installed driver did not run"
settings="$XDG_CONFIG_HOME/zenkubo-vs-tarupon"
grep -q '^HISCORE=' "$settings/zenkubo-vs-tarupon.ini" || fail "game settings not in $settings"
grep -q '^HISCORE=' "$settings/zenkubo-vs-tarupon-headless.ini" || fail "driver settings not in $settings"
if ls "$prefix/bin/"*.ini >/dev/null 2>&1; then fail "settings written beside the installed executables"; fi

# The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null || fail "cpack failed"
deb="$(ls "$work/pkg/"*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files.txt"
for file in ./usr/bin/zenkubo-vs-tarupon ./usr/bin/zenkubo-vs-tarupon-headless \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  ./usr/share/icons/hicolor/256x256/apps/zenkubo-vs-tarupon.png ./usr/share/man/man6/zenkubo-vs-tarupon.6 \
  ./usr/share/zenkubo-vs-tarupon/installed; do
  grep -qx "$file" "$work/files.txt" || fail ".deb lacks $file"
done
grep -q 'libsdl2-2.0-0' <<<"$(dpkg-deb -f "$deb" Depends)" || fail ".deb does not depend on SDL2"
echo "install test passed"
