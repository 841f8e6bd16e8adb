#!/usr/bin/env bash
# Starts the real program under Xvfb beside buses that are broken as a desktop's can be: an accessibility
# bus that takes connections and says nothing, one that lets clients in and answers no call, the desktop's
# accessibility bus daemon or its launcher stopped (with the accessibility bus named outright too), and a
# session bus that lets clients in and answers no call, and two of them silent at once. In each, the window
# appears, the program gives up on every broken bus within one patience of two seconds counted from its
# first connection to any of them, and it closes with status 0.
# Usage: broken_bus_test.sh KELBAST [CASE...] (by default every case)
set -euo pipefail
kelbast=$1
shift
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs /usr/bin/python3 dbus-monitor
start_x_session

# Stops a process of the test's (the clean-up wakes it before it ends it). Usage: stop PID WHAT [LOG]
stop() { kill -STOP "$1" 2>/dev/null || fail "$2 (process $1) ended before it could be stopped: $(cat "${3:-/dev/null}")"; }

# A fake bus of the given kind at the given socket (tests/fake_bus.py), noting each connection's start and
# end in `work`/buses.log.
fake_bus() {
  "$here/fake_bus.py" "$1" "$2" "$work/buses.log" &
  pids+=($!)
  wait_for test -S "$2" || fail "the $1 bus did not start"
}

# The accessibility bus's address, as its launcher gives it on the session bus.
accessibility_bus_address() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress |
    sed -n 's/^ *string "\(.*\)"$/\1/p'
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
  local address daemon
  # The bus daemon itself says which process it is.
  address=$(accessibility_bus_address)
  daemon=$(dbus-send --bus="$address" --dest=org.freedesktop.DBus --print-reply / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus | awk '$1 == "uint32" {print $2}')
  [ -n "$daemon" ] || fail "the accessibility bus daemon was not found"
  stop "$daemon" "the accessibility bus daemon"
}
# The launcher stopped, its bus running: the session bus has a name for it that no longer answers.
stopped_accessibility_launcher() {
  fresh
  start_accessibility_bus
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  stop "${pids[-1]}" "the accessibility bus launcher" "$work/at-spi.log"
}
# The launcher stopped, and the accessibility bus named outright, as a desktop that sets AT_SPI_BUS_ADDRESS
# does: a client takes the address from there and asks the launcher nothing, so the window cannot wait on it.
named_bus_beside_stopped_launcher() {
  fresh
  start_accessibility_bus
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  AT_SPI_BUS_ADDRESS=$(accessibility_bus_address)
  export AT_SPI_BUS_ADDRESS
  stop "${pids[-1]}" "the accessibility bus launcher" "$work/at-spi.log"
  # Every question for the launcher on the session bus, seen from the start of the program on.
  dbus-monitor --session "interface='org.a11y.Bus'" "interface='org.kelbast.Ready'" >"$work/launcher-asked" 2>&1 &
  pids+=($!)
  wait_for_seconds 10 sh -c "dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.kelbast.Ready.Now;
    grep -q 'member=Now' '$work/launcher-asked'" || fail "dbus-monitor did not start"
}
# Both buses silent: the session bus, and the accessibility bus it names outright or the root window names.
silent_session_and_accessibility_buses() {
  fresh
  fake_bus silent "$work/both-silent-session"
  fake_bus silent "$work/both-silent-a11y"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/both-silent-session"
  export AT_SPI_BUS_ADDRESS="unix:path=$work/both-silent-a11y" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
silent_session_and_root_window_buses() {
  fresh
  fake_bus no-reply "$work/root-no-reply-session"
  fake_bus silent "$work/root-silent-a11y"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/root-no-reply-session"
  xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "unix:path=$work/root-silent-a11y"
}
# What a case expects beyond the window, after the program has ended.
named_bus_beside_stopped_launcher_after() {
  ! grep -q 'member=GetAddress' "$work/launcher-asked" || fail "the launcher was asked: $(cat "$work/launcher-asked")"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(silent_accessibility_bus unanswering_accessibility_bus unanswering_session_bus
                                stopped_accessibility_daemon stopped_accessibility_launcher
                                named_bus_beside_stopped_launcher silent_session_and_accessibility_buses
                                silent_session_and_root_window_buses)
for case in "${cases[@]}"; do
  : >"$work/buses.log"
  "$case"
  started=$(date +%s%N)
  "$kelbast" >"$work/$case.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window_or_fail "$case" "$work/$case.log"
  shown_ms=$(( ($(date +%s%N) - started) / 1000000 ))
  # The broken buses the program reached, from its first connection to its last hang-up: the two
  # seconds of patience they share, and a loaded machine's half second.
  waited=$(awk '$1 == "open" && (first == "" || $2 < first) { first = $2 }
                $1 == "close" && $2 > last { last = $2 }
                END { if (first != "" && last != "") print last - first }' "$work/buses.log")
  if grep -q '^open ' "$work/buses.log"; then
    [ -n "$waited" ] || fail "$case: the program never hung up on a broken bus: $(cat "$work/buses.log")"
    [ "$waited" -le 2500 ] || fail "$case: the program waited $waited ms on broken buses: $(cat "$work/buses.log")"
  else
    # A stopped process logs nothing: the window itself is held to the bound.
    [ "$shown_ms" -lt 8000 ] || fail "$case: the window took $shown_ms ms to appear"
  fi
  close_and_expect_success "$window" "$pid" "$case" "$work/$case.log"
  if declare -F "${case}_after" >/dev/null; then "${case}_after"; fi
  echo "ok: $case: window after $shown_ms ms${waited:+, $waited ms on the broken buses}"
done
