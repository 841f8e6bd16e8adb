# shellcheck shell=bash
# Sourced by the benchmark scripts: the same surroundings for every run of both programs. One private
# session bus that starts no services (a desktop has a bus; without one every Qt start would launch a bus
# of its own and wait for it), no accessibility bus, and a fresh Xvfb without a window manager for each set
# of runs. Sourcing it makes a scratch folder, `work`, and ends what it started and removes `work` on exit.

work=$(mktemp -d)
bench_pids=()
bench_cleanup() {
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap bench_cleanup EXIT
mkdir -m 700 "$work/runtime"

# The session bus, listening in the scratch folder, with no <servicedir>: nothing is ever activated.
start_bench_bus() {
  local busfd address
  cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
  exec {busfd}<> <(:)
  dbus-daemon --config-file="$work/session.conf" --nofork --print-address="$busfd" >"$work/dbus.log" 2>&1 &
  bench_pids+=($!)
  read -r -t 10 address <&"$busfd" || { echo "the session bus did not start" >&2; exit 1; }
  bench_bus=$address
}

# A fresh X server at 96 ppi; with an argument, the desktop's text resolution (Xft.dpi) set to it.
# Sets `bench_display`; ends the previous one.
start_bench_x() {
  local displayfd number
  [ -n "${bench_xvfb:-}" ] && { kill "$bench_xvfb" 2>/dev/null || true; wait "$bench_xvfb" 2>/dev/null || true; }
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1600x1000x24 -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  bench_xvfb=$!
  bench_pids+=("$bench_xvfb")
  read -r -t 10 number <&"$displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
  bench_display=":$number"
  [ -z "${1:-}" ] || echo "Xft.dpi: $1" | DISPLAY=$bench_display xrdb -merge
}

# Runs a command in the fixed surroundings: only these variables, the bus and the current X server.
in_bench_surroundings() {
  env -i PATH=/usr/bin:/bin HOME="$HOME" LANG=C.UTF-8 DISPLAY="$bench_display" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bench_bus" "$@"
}
