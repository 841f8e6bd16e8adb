#!/usr/bin/env bash
# Starts the real program under Xvfb beside a session bus that takes connections and never answers:
# the window still appears once the program has given the bus its two seconds, the credit line still opens,
# and the opener gets the session bus address unchanged.
# Usage: silent_bus_test.sh KELBAST
set -euo pipefail
kelbast=$1
# shellcheck source=../script/lib/xsession.sh
source "$(dirname "$0")/../script/lib/xsession.sh"
needs /usr/bin/python3
start_x_session

# The silent bus: it accepts every connection and reads nothing.
"$(dirname "$0")/fake_bus.py" silent "$work/silent-bus" "$work/bus.log" &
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
# From the program's connection to its hang-up: two seconds of patience, and a loaded machine's half second.
waited=$(awk '$1 == "open" { first = $2 } $1 == "close" { print $2 - first; exit }' "$work/bus.log")
[ -n "$waited" ] || fail "the program never gave up on the silent bus: $(cat "$work/bus.log")"
[ "$waited" -le 2500 ] || fail "the program waited $waited ms on the silent bus"

# The credit line runs along the bottom of the client area, once the window stands still.
read -r x y w h < <(wait_until_settled client_geometry "$window") || fail "the window does not settle"
xdotool mousemove --sync $((x + w / 2)) $((y + h - 8)) click 1
wait_for test -s "$work/opened" || fail "the credit line opened nothing: $(cat "$work/kelbast.log")"
{ read -r opened; read -r inherited; } <"$work/opened"
[ "$opened" = "$KELBAST_HOME_URL" ] || fail "the opener got $opened"
[ "$inherited" = "$address" ] || fail "the opener got the session bus address '$inherited', not '$address'"
# What the opener printed, as xdg-open does where it finds no browser, stays out of the program's output.
! grep -F "xdg-open stand-in" "$work/kelbast.log" || fail "the opener's output came out with the program's"

close_and_expect_success "$window" "$pid" "beside a silent bus" "$work/kelbast.log"
echo "silent bus: window after $shown_ms ms, $waited ms on the bus, opener got the bus address unchanged"
