# shellcheck shell=bash
# Sourced by the benchmark scripts: the same surroundings for every run of both programs. One private
# session bus that starts no services (a desktop has a bus; without one every Qt start would launch a bus
# of its own and wait for it), no accessibility bus, and a fresh Xvfb without a window manager for each set
# of runs. Sourcing it makes a scratch folder, `work`, and ends what it started and removes `work` on exit.

# shellcheck source=../script/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/lib/xsession.sh"
mkdir -m 700 "$work/runtime"

# The session bus that every run shares; it activates nothing.
start_bench_bus() {
  start_session_bus
  bench_bus=$DBUS_SESSION_BUS_ADDRESS
  unset DBUS_SESSION_BUS_ADDRESS
}

# A fresh X server at 96 ppi; with an argument, the desktop's text resolution (Xft.dpi) set to it.
# Sets `bench_display`; ends the previous one.
start_bench_x() {
  local displayfd number
  [ -z "${bench_xvfb:-}" ] || { kill "$bench_xvfb" 2>/dev/null || true; wait "$bench_xvfb" 2>/dev/null || true; }
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1600x1000x24 -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  bench_xvfb=$!
  pids+=("$bench_xvfb")
  read -r -t 10 number <&"$displayfd" || fail "Xvfb did not start"
  bench_display=":$number"
  [ -z "${1:-}" ] || echo "Xft.dpi: $1" | DISPLAY=$bench_display xrdb -merge
}

# Runs a command in the fixed surroundings: only these variables, the bus and the current X server.
in_bench_surroundings() {
  env -i PATH=/usr/bin:/bin HOME="$HOME" LANG=C.UTF-8 DISPLAY="$bench_display" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bench_bus" "$@"
}
