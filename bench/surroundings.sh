# shellcheck shell=bash
# Sourced by the benchmark scripts: the same surroundings for every run of both programs. One private
# session bus that starts no services (a desktop has a bus; without one every Qt start would launch a bus
# of its own and wait for it), no accessibility bus, a fresh Xvfb without a window manager for each set
# of runs, and fixed CPUs: the X server on one, the programs and the benchmark that times them on another.
# Sourcing it makes a scratch folder, `work`, and ends what it started and removes `work` on exit.

# shellcheck source=../script/lib/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/lib/xsession.sh"

# Left to the scheduler, a start moves between CPUs as its threads and the X server wake each other,
# and on a virtual machine that spreads one program's start-up over a third either way. Pinned, both
# programs meet the same CPUs, caches and wake-ups. Sets `bench_cpu` and `bench_x_cpu` where this shell
# may use two CPUs or more; with one, nothing is pinned.
pick_bench_cpus() {
  local allowed part first last cpu
  local -a parts cpus=()
  allowed=$(taskset -cp $$ | sed 's/.*: //')
  IFS=, read -ra parts <<<"$allowed"
  for part in "${parts[@]}"; do
    first=${part%-*} last=${part#*-}
    for ((cpu = first; cpu <= last; cpu++)); do cpus+=("$cpu"); done
  done
  [ "${#cpus[@]}" -ge 2 ] || return 0
  bench_x_cpu=${cpus[-1]}
  bench_cpu=${cpus[-2]}
  echo "pinned: the programs on CPU $bench_cpu, the X server on CPU $bench_x_cpu"
}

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
  ${bench_x_cpu:+taskset -c "$bench_x_cpu"} Xvfb -displayfd "$displayfd" -screen 0 1600x1000x24 -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  bench_xvfb=$!
  pids+=("$bench_xvfb")
  read -r -t 10 number <&"$displayfd" || fail "Xvfb did not start"
  bench_display=":$number"
  [ -z "${1:-}" ] || echo "Xft.dpi: $1" | DISPLAY=$bench_display xrdb -merge
}

# Runs a command in the fixed surroundings: only these variables, the bus, the current X server and the CPU.
in_bench_surroundings() {
  ${bench_cpu:+taskset -c "$bench_cpu"} env -i PATH=/usr/bin:/bin HOME="$HOME" LANG=C.UTF-8 DISPLAY="$bench_display" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bench_bus" "$@"
}
