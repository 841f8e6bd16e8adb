#!/usr/bin/env bash
# Starts the real program under Xvfb beside a session bus that takes connections and never answers:
# the window still appears within a few seconds, the credit line still opens, and the opener gets the
# session bus address unchanged.
# Usage: silent_bus_test.sh KELBAST
set -euo pipefail
kelbast=$1
# shellcheck source=../script/lib/xsession.sh
source "$(dirname "$0")/../script/lib/xsession.sh"
needs /usr/bin/python3
start_x_session

# The silent bus: it accepts every connection and reads nothing.
"$(dirname "$0")/fake_bus.py" silent "$work/silent-bus" &
pids+=($!)
wait_for test -S "$work/silent-bus" || fail "the silent bus did not start"
address="unix:path=$work/silent-bus"

mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "xdg-open stand-in: on its output"
echo "xdg-open stand-in: no method available" >&2
printf '%s\n' "\$1" "\$DBUS_SESSION_BUS_ADDRESS" >"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"

started=$(date +%s%N)
DBUS_SESSION_BUS_ADDRESS=$address PATH="$work/opener:$PATH" "$kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "no window within ten seconds: $(cat "$work/kelbast.log")"
shown_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# A few seconds: the probe gives the bus two, and the start under a loaded machine takes the rest.
[ "$shown_ms" -lt 8000 ] || fail "the window took $shown_ms ms to appear"

# The credit line runs along the bottom of the client area.
sleep 0.5
read -r x y w h < <(client_geometry "$window")
xdotool mousemove --sync $((x + w / 2)) $((y + h - 8)) click 1
wait_for test -s "$work/opened" || fail "the credit line opened nothing: $(cat "$work/kelbast.log")"
{ read -r opened; read -r inherited; } <"$work/opened"
[ "$opened" = "$KELBAST_HOME_URL" ] || fail "the opener got $opened"
[ "$inherited" = "$address" ] || fail "the opener got the session bus address '$inherited', not '$address'"
# What the opener printed, as xdg-open does where it finds no browser, stays out of the program's output.
! grep -F "xdg-open stand-in" "$work/kelbast.log" || fail "the opener's output came out with the program's"

close_and_expect_success "$window" "$pid" "beside a silent bus" "$work/kelbast.log"
echo "silent bus: window after $shown_ms ms, opener got the bus address unchanged"
