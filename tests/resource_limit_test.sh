#!/usr/bin/env bash
# Starts the real program under address-space and open-file limits on either side of what it needs (512 MiB,
# or 8 MiB for each core and 256 MiB besides on a machine of more than 32, and 64 files), with the
# accessibility bus on. Below them it ends at once, before Qt starts a thread, with
# status 1 and one line naming the limit; at them and above it opens its window, searches when SearchBtn is
# pressed, and closes with status 0 when asked. Sanitized builds reserve far more address space than any
# limit here allows, so there only the open-file limits are tried.
# Usage: resource_limit_test.sh KELBAST hardened|sanitized
set -euo pipefail
kelbast=$1 build=$2
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
start_x_session
start_accessibility_bus
split_listings "$here/fixtures/listings.txt"

# Starts the program under one limit, ulimit's option (-v in KiB, -n in files) and its value; sets `pid`.
start_under() {
  local option=$1 value=$2
  (ulimit "$option" "$value" && exec "$kelbast") >"$work/$option$value.out" 2>"$work/$option$value.err" &
  pid=$!
  pids+=("$pid")
}

refused() {
  local option=$1 value=$2 expected=$3 status=0
  start_under "$option" "$value"
  wait_for_seconds 15 has_ended "$pid" || fail "ulimit $option $value: the program did not end: $(head -c 2000 "$work/$option$value.err")"
  wait "$pid" || status=$?
  if [ "$status" != 1 ] || [ "$(cat "$work/$option$value.err")" != "kelbast: cannot start: $expected" ]; then
    fail "ulimit $option $value: ended with status $status and: $(head -c 2000 "$work/$option$value.err")"
  fi
  echo "ok: ulimit $option $value: refused: $expected"
}

works() {
  local option=$1 value=$2
  start_under "$option" "$value"
  window_or_fail "ulimit $option $value" "$work/$option$value.err"
  a11y action SearchBtn Press || fail "ulimit $option $value: SearchBtn could not be pressed: $(cat "$work/$option$value.err")"
  wait_for shows_solutions || fail "ulimit $option $value: no solutions after a search: $(cat "$work/$option$value.err")"
  close_and_expect_success "$window" "$pid" "ulimit $option $value" "$work/$option$value.err"
  echo "ok: ulimit $option $value: opened, searched and closed"
}

# The cores the program may run on, as Qt counts them: nproc without the OpenMP limits it also obeys.
needed=$((8 * ($(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc) + 32)))
[ "$needed" -gt 512 ] || needed=512
if [ "$build" != sanitized ]; then
  for mib in 100 $((needed - 1)); do
    refused -v $((mib * 1024)) "the address-space limit of $mib MiB is below the $needed MiB it needs (ulimit -v)"
  done
  for mib in "$needed" 1024 2048; do works -v $((mib * 1024)); done
fi
for files in 10 63; do
  refused -n "$files" "the open-file limit of $files is below the 64 it needs (ulimit -n)"
done
for files in 64 1024; do works -n "$files"; done
