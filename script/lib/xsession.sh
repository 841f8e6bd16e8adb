# shellcheck shell=bash
# Sourced by the real-window tests and scripts: a session of the test's own (a private Xvfb with a window
# manager, its own session and accessibility buses, runtime folder and environment), and helpers to find
# and close windows. Sourcing it makes a scratch folder, `work`; on exit, however the test ends, every
# process it started is ended, with whatever they started in turn, and `work` is removed.
# shellcheck source=script/lib/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

work=$(mktemp -d)
# The processes the test starts; every process below the test's shell is ended at exit all the same.
pids=()
# Commands to run at exit before the processes are ended: at_exit COMMAND.
exit_steps=()
at_exit() { exit_steps+=("$1"); }
cleanup() {
  local step
  for step in "${exit_steps[@]}"; do eval "$step" || true; done
  descendants "$BASHPID"
  end_processes "${pids[@]}" "${found[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
# Asked to end, the test ends as on a failure: its clean-up runs.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Nothing of the user's own session reaches the test, nor the test's the user's: a runtime folder and a
# home of its own, no display or compositor but those it starts, and no session bus until it starts one (an address
# where nothing listens, so that no program asks the user's bus or starts one for the display) nor any
# accessibility bus but its own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A home of its own too, set before any bus starts: the services a session bus starts on demand (dconf,
# which a screen reader's settings go to) get the environment the bus had, and write to that home.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" \
  XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$XDG_CONFIG_HOME"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a command until it succeeds, for up to SECONDS however long each try takes.
# Usage: wait_for_seconds SECONDS COMMAND [ARGS]
wait_for_seconds() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Polls a command until it succeeds, for up to ten seconds.
wait_for() { wait_for_seconds 10 "$@"; }

# Polls a command every fifth of a second until it prints the same twice in a row, for up to ten seconds,
# and prints that: a window that stops moving, say. Usage: wait_until_settled COMMAND [ARGS]
wait_until_settled() {
  local previous="" current
  for _ in $(seq 50); do
    current=$("$@") || current=""
    if [ -n "$current" ] && [ "$current" = "$previous" ]; then
      echo "$current"
      return 0
    fi
    previous=$current
    sleep 0.2
  done
  return 1
}

# Waits, for up to ten seconds, until a region of the screen stops changing: two digests of it a tenth of
# a second apart are the same. Usage: wait_until_still SCREENSHOT-TOOL X Y W H
wait_until_still() {
  local tool=$1 previous="" current deadline=$((SECONDS + 10))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    current=$("$tool" "$work/still.png" --digest "$@") || return 1
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.1
  done
  return 1
}

start_x_session() {
  local displayfd number
  needs Xvfb openbox wmctrl xdotool xwininfo xprop xrdb
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 "${KELBAST_TEST_SCREEN:-1600x1000}x24" -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 number <&"$displayfd" || fail "Xvfb did not start"
  export DISPLAY=":$number"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # wmctrl fails until a window manager has announced itself (xprop would succeed on a missing property).
  wait_for wmctrl -m || fail "the window manager did not start"
  # Openbox announces itself a moment before it manages new windows.
  sleep 1
}

# Prints the id of the first visible window called Kelbast, waiting up to ten seconds for it.
find_window() {
  local window
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Kelbast$' 2>/dev/null | head -n 1) && [ -n "$window" ] && {
      echo "$window"
      return 0
    }
    sleep 0.1
  done
  return 1
}

# The geometry of a window's client area as the X server has it: x y width height.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                            /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# Splits the expected listings (tested listing, an empty line, solutions listing) into
# $work/tested.txt and $work/solutions.txt, each as a box's whole text with a final line break.
split_listings() {
  sed -n '1,/^$/p' "$1" | sed '$d' >"$work/tested.txt"
  sed -n '/^Solutions:$/,$p' "$1" >"$work/solutions.txt"
}

# The program of `pid` read and driven through its accessibility tree, as tests/a11y.py does it, for up
# to twenty seconds a call.
kelbast_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests" && pwd)
a11y() { timeout 20 "$kelbast_tests/a11y.py" --pid "$pid" "$@"; }

# Whether the solutions box, or both boxes, of the program of `pid` hold the listings that split_listings
# wrote. To be polled with wait_for.
shows_solutions() { cmp -s "$work/solutions.txt" <(a11y text Solutions; echo); }
shows_listings() {
  shows_solutions && cmp -s "$work/tested.txt" <(a11y text 'Explanation and tested arrangements'; echo)
}

# Whether the program of `pid` has shown its window or ended: polled, a crash at start is told at once.
shown_or_ended() { has_ended "$pid" || xdotool search --onlyvisible --name '^Kelbast$' >/dev/null 2>&1; }

# Waits for the program of `pid` to show its window, and sets `window` to its id; where it ends first, or
# shows none within ten seconds, fails naming WHAT with the end of LOG. Usage: window_or_fail WHAT LOG
window_or_fail() {
  local what=$1 log=$2 status=0
  wait_for shown_or_ended || fail "$what: no window within ten seconds"
  if has_ended "$pid"; then
    wait "$pid" || status=$?
    fail "$what: ended with status $status before its window opened: $(tail -n 20 "$log")"
  fi
  window=$(find_window) || fail "$what: no window"
}

# Clicks SearchBtn of the program of `pid`, waits until its solutions box holds the listing, and then until
# the whole window stops changing on the screen. Usage: search_and_settle SCREENSHOT-TOOL WHAT
search_and_settle() {
  local tool=$1 what=$2 x y w h
  read -r x y w h < <(a11y extents SearchBtn)
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  wait_for shows_solutions || fail "$what: the search filled no box"
  read -r x y w h < <(a11y extents Kelbast)
  wait_until_still "$tool" "$x" "$y" "$w" "$h" || fail "$what: the window never stops changing"
}

# Closes a window as a person does, through the window manager, and checks the program's exit status;
# on failure shows the end of the program's log.
close_and_expect_success() {
  local window=$1 pid=$2 what=$3 log=$4 status=0
  wmctrl -i -c "$window"
  wait_for has_ended "$pid" ||
    { kill -9 "$pid" 2>/dev/null; fail "$what: the program did not end after its window was closed"; }
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "$what: exit status $status after closing: $(tail -n 60 "$log")"
}

# A private session bus listening in `work`; with an argument, the folder of services it starts on demand,
# and without one it starts nothing. Sets DBUS_SESSION_BUS_ADDRESS. Needs `work` and `pids` from above.
start_session_bus() {
  local address services=""
  needs dbus-daemon
  [ -z "${1:-}" ] || services="<servicedir>$1</servicedir>"
  cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  $services
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
  exec {busfd}<> <(:)
  dbus-daemon --config-file="$work/session.conf" --nofork --print-address="$busfd" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  read -r -t 10 address <&"$busfd" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# Whether the process PID holds NAME on the session bus; asking starts nothing.
holds_name() {
  local owner
  owner=$(dbus-send --session --dest=org.freedesktop.DBus --print-reply / \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '$1 == "uint32" {print $2}')
  [ "$owner" = "$2" ]
}

# A private session bus and the accessibility bus on it, as a desktop with a screen reader has, so that
# tests can read and drive the program through tests/a11y.py. Qt's bridge is switched on for what starts
# afterwards; the registry daemon starts on demand. Needs `work` and `pids` from above.
start_accessibility_bus() {
  local launcher
  # The launcher the desktop's session bus would start, from the service file that names it.
  launcher=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' /usr/share/dbus-1/services/org.a11y.Bus.service 2>/dev/null || true)
  needs dbus-daemon dbus-send "${launcher:-/usr/share/dbus-1/services/org.a11y.Bus.service}"
  needs_python_modules pyatspi
  start_session_bus /usr/share/dbus-1/services
  "$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids+=($!)
  # Nothing may ask for the launcher's name before this one holds it: the session bus would start a second
  # launcher from the service file, and the one that lost the name would end.
  wait_for holds_name org.a11y.Bus "${pids[-1]}" ||
    fail "the accessibility bus launcher did not take its name: $(cat "$work/at-spi.log")"
  wait_for dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress ||
    fail "the accessibility bus did not start: $(cat "$work/at-spi.log")"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
