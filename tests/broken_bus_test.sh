#!/usr/bin/env bash
# Starts the real program under Xvfb beside buses that are broken as a desktop's can be: an accessibility
# bus that takes connections and says nothing, one that lets clients in and answers no call, the desktop's
# accessibility bus daemon or its launcher stopped, and a session bus that lets clients in and answers no
# call. In each, the window appears within a few seconds, and closes with status 0.
# Usage: broken_bus_test.sh KELBAST [CASE...] (by default every case)
set -euo pipefail
kelbast=$1
shift
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
start_x_session

# Stopped processes take no signal but SIGCONT and SIGKILL: they are woken before the usual clean-up.
stopped=()
trap 'for pid in "${stopped[@]}"; do kill -CONT "$pid" 2>/dev/null || true; done; cleanup' EXIT
stop() {
  kill -STOP "$1"
  stopped+=("$1")
}

# A fake bus of the given kind at the given socket (tests/fake_bus.py).
fake_bus() {
  "$here/fake_bus.py" "$1" "$2" &
  pids+=($!)
  wait_for test -S "$2" || fail "the $1 bus did not start"
}

# Each case sets up its buses and the environment the program starts in. The X server is shared, so the
# root window's pointer to an accessibility bus is taken away first.
fresh() {
  xprop -root -remove AT_SPI_BUS 2>/dev/null
  unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
}
silent_accessibility_bus() {
  fresh
  start_session_bus
  fake_bus silent "$work/silent-a11y"
  export AT_SPI_BUS_ADDRESS="unix:path=$work/silent-a11y" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
unanswering_accessibility_bus() {
  fresh
  start_session_bus
  fake_bus no-reply "$work/no-reply-a11y"
  export AT_SPI_BUS_ADDRESS="unix:path=$work/no-reply-a11y" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
unanswering_session_bus() {
  fresh
  fake_bus no-reply "$work/no-reply-session"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-reply-session" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
# The desktop's own launcher and bus, then the bus daemon stopped: the root window and the launcher still
# give its address.
stopped_accessibility_daemon() {
  fresh
  start_accessibility_bus
  local daemon
  daemon=$(ps --ppid "${pids[-1]}" -o pid= | head -n 1)
  [ -n "$daemon" ] || fail "the accessibility bus daemon was not found"
  stop "$daemon"
}
# The launcher stopped, its bus running: the session bus has a name for it that no longer answers.
stopped_accessibility_launcher() {
  fresh
  start_accessibility_bus
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  stop "${pids[-1]}"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(silent_accessibility_bus unanswering_accessibility_bus unanswering_session_bus
                                stopped_accessibility_daemon stopped_accessibility_launcher)
for case in "${cases[@]}"; do
  "$case"
  started=$(date +%s%N)
  "$kelbast" >"$work/$case.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window_or_fail "$case" "$work/$case.log"
  shown_ms=$(( ($(date +%s%N) - started) / 1000000 ))
  # A few seconds: each bus gets two to answer, and the start under a loaded machine takes the rest.
  [ "$shown_ms" -lt 8000 ] || fail "$case: the window took $shown_ms ms to appear"
  close_and_expect_success "$window" "$pid" "$case" "$work/$case.log"
  echo "ok: $case: window after $shown_ms ms"
done
