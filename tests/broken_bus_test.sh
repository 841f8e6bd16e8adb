#!/usr/bin/env bash
# Starts the real program under Xvfb beside buses that are broken as a desktop's can be: an accessibility
# bus that takes connections and says nothing, one that lets clients in and answers no call, the desktop's
# accessibility bus daemon or its launcher stopped (with the accessibility bus named outright too), and a
# session bus that lets clients in and answers no call. In each, the window appears within a few seconds,
# and closes with status 0.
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
# The process of the accessibility launcher that answers on the session bus. It is the one the test
# started, unless the first question came before that one had taken its name: then the session bus
# started another to answer it, and the test's own gave up.
accessibility_launcher() {
  local launcher
  launcher=$(dbus-send --session --dest=org.freedesktop.DBus --print-reply / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '/uint32/ {print $2}')
  [ -n "$launcher" ] || fail "no accessibility launcher answers on the session bus"
  echo "$launcher"
}
# The desktop's own launcher and bus, then the bus daemon stopped: the root window and the launcher still
# give its address.
stopped_accessibility_daemon() {
  fresh
  start_accessibility_bus
  local daemon launcher
  launcher=$(accessibility_launcher)
  daemon=$(ps --ppid "$launcher" -o pid= | head -n 1) || fail "the accessibility bus daemon was not found"
  stop "$daemon"
}
# The launcher stopped, its bus running: the session bus has a name for it that no longer answers.
stopped_accessibility_launcher() {
  fresh
  start_accessibility_bus
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  local launcher
  launcher=$(accessibility_launcher)
  stop "$launcher"
}
# The launcher stopped, and the accessibility bus named outright, as a desktop that sets AT_SPI_BUS_ADDRESS
# does: a client takes the address from there and asks the launcher nothing, so the window cannot wait on it.
named_bus_beside_stopped_launcher() {
  fresh
  start_accessibility_bus
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  AT_SPI_BUS_ADDRESS=$(dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress |
    sed -n 's/^ *string "\(.*\)"$/\1/p')
  export AT_SPI_BUS_ADDRESS
  local launcher
  launcher=$(accessibility_launcher)
  stop "$launcher"
  # Every question for the launcher on the session bus, seen from the start of the program on.
  dbus-monitor --session "interface='org.a11y.Bus'" "interface='org.kelbast.Ready'" >"$work/launcher-asked" 2>&1 &
  pids+=($!)
  wait_for_seconds 10 sh -c "dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.kelbast.Ready.Now;
    grep -q 'member=Now' '$work/launcher-asked'" || fail "dbus-monitor did not start"
}
# What a case expects beyond the window, after the program has ended.
named_bus_beside_stopped_launcher_after() {
  ! grep -q 'member=GetAddress' "$work/launcher-asked" || fail "the launcher was asked: $(cat "$work/launcher-asked")"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(silent_accessibility_bus unanswering_accessibility_bus unanswering_session_bus
                                stopped_accessibility_daemon stopped_accessibility_launcher
                                named_bus_beside_stopped_launcher)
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
  if declare -F "${case}_after" >/dev/null; then "${case}_after"; fi
  echo "ok: $case: window after $shown_ms ms"
done
