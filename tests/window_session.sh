# Shared by the window tests: the game started in a virtual X display, and
# the session steps that open and close it. Sourced by the test scripts, and
# by their session scripts inside the display (copied beside the game).

# zk_in_xvfb SCRIPT: runs a session script in a fresh 800 x 600 display.
zk_in_xvfb() {
  xvfb-run -a -n "$((RANDOM % 4000 + 100))" -s "-screen 0 800x600x24" bash ${ZK_TRACE:+-x} "$1"
}

# zk_open_game [ARGS...]: starts ./zenkubo-vs-tarupon and waits for its
# window; sets pid and window.
zk_open_game() {
  ./zenkubo-vs-tarupon "$@" &
  pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1)"
  [ -n "$window" ] || { echo "no window"; exit 1; }
}

# zk_await_end MESSAGE: waits up to 10 s for the game to end and reaps it;
# prints MESSAGE and fails when it does not.
zk_await_end() {
  timeout 10 tail --pid="$pid" -f /dev/null || { echo "$1"; kill "$pid"; exit 1; }
  wait "$pid"
}
