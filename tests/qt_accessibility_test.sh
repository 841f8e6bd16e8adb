#!/usr/bin/env bash
# Shows, on the Qt the program is built with, the three faults of Qt's accessibility bridge that start-up
# and the search's announcement keep clear of: on Qt 6.4 a program told its accessibility bus in
# AT_SPI_BUS_ADDRESS never appears on it, a changed accessible name reaches the bus as the object
# instead of its new name, and a program started while the desktop's accessibility setting is off stays
# off the bus once a screen reader turns it on. Qt 6.8 has none; for the releases between, nothing is
# known and the test skips. Usage: qt_accessibility_test.sh KELBAST RENAMED-LABEL QT-VERSION
set -euo pipefail
kelbast=$1 label=$2 qt=$3
# shellcheck source=../script/lib/xsession.sh
source "$(dirname "$0")/../script/lib/xsession.sh"
at_least() { [ "$(printf '%s\n' "$2" "$1" | sort -V | head -n 1)" = "$2" ]; }
if at_least "$qt" 6.8; then faulty=no; elif ! at_least "$qt" 6.5; then faulty=yes; else
  echo "nothing known of Qt $qt"
  exit 77
fi
start_x_session
# The launcher holds the desktop's settings in memory, so that what the test turns on stays there.
GSETTINGS_BACKEND=memory start_accessibility_bus
address=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus org.a11y.Bus.GetAddress)
address=${address//[[:space:]]/}

# The bus named outright. Qt 6.4 never appears on it, Qt 6.8 does: startup/bus_guards.cpp never names the
# accessibility bus it found to Qt, which finds the same one itself.
AT_SPI_BUS_ADDRESS=$address "$kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "no window: $(cat "$work/kelbast.log")"
if "$(dirname "$0")/a11y.py" --pid "$pid" --wait 5 extents SearchBtn >/dev/null 2>&1; then heard=no; else heard=yes; fi
[ "$heard" = "$faulty" ] || fail "Qt $qt: a program told its accessibility bus is missing from it: $heard, not $faulty"
echo "ok: Qt $qt: a program told its accessibility bus is missing from it: $faulty"
close_and_expect_success "$window" "$pid" "named bus" "$work/kelbast.log"

# A renamed label, as a screen reader hears of it: Qt 6.4 sends the object in place of the new name, Qt 6.8
# the name. forms/announcement.cpp tells screen readers of a search with a notification shown afresh instead.
/usr/bin/python3 - "$label" >"$work/renamed" <<'PY' || fail "no name change heard: $(cat "$work/renamed")"
import subprocess, sys, threading
import pyatspi

def heard(event):
    if event.type.startswith("object:property-change:accessible-name"):
        print(event.any_data if isinstance(event.any_data, str) else "not a name", flush=True)
        pyatspi.Registry.stop()

pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
label = subprocess.Popen([sys.argv[1]])
threading.Timer(10, pyatspi.Registry.stop).start()
pyatspi.Registry.start()
sys.exit(label.wait())
PY
renamed=$(head -n 1 "$work/renamed")
[ "$renamed" != "second name" ] && wrong=yes || wrong=no
[ "$wrong" = "$faulty" ] || fail "Qt $qt: a changed name heard as \"$renamed\""
echo "ok: Qt $qt: a changed name heard as \"$renamed\""

# A plain Qt window started as on a user's desktop with its accessibility setting off, then the setting
# turned on, as a screen reader does as it starts. Qt 6.4 reads the setting only as it starts and stays off
# the bus; Qt 6.8 follows the setting as it changes, so forms/application.cpp keeps the bridge on
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) below 6.5 alone. The root window's pointer to the bus is taken away
# first: Qt 6.8 comes up on a bus that the root window names whatever the setting.
xprop -root -remove AT_SPI_BUS
set_status() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status "string:$1" "variant:boolean:$2" >/dev/null
}
set_status IsEnabled false
env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$label" --stay >"$work/label.log" 2>&1 &
pid=$!
pids+=("$pid")
shown() { xdotool search --onlyvisible --pid "$pid"; }
wait_for shown || fail "the plain window did not show: $(cat "$work/label.log")"
set_status IsEnabled true
if a11y --wait 5 extents "first name" >/dev/null 2>&1; then absent=no; else absent=yes; fi
[ "$absent" = "$faulty" ] ||
  fail "Qt $qt: a program started before accessibility was turned on is missing from the bus: $absent, not $faulty"
echo "ok: Qt $qt: a program started before accessibility was turned on is missing from the bus: $faulty"
close_and_expect_success "$(shown | head -n 1)" "$pid" "plain window" "$work/label.log"
