#!/usr/bin/env bash
# Starts the real program under address-space limits from one that barely loads it to one above what it
# needs. Under the program's figure (2048 MiB) it ends at once, before Qt starts a thread, with status 1 and
# its one line naming the limit; at the figure and above it shows its window and closes with status 0
# when asked. Sanitized builds reserve far more address space than any limit here allows, so there the
# test is skipped.
# Usage: resource_limit_test.sh KELBAST hardened|sanitized
set -euo pipefail
kelbast=$1 build=$2
if [ "$build" = sanitized ]; then
  echo "skipped: a sanitized program cannot start under an address-space limit"
  exit 77
fi
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
start_x_session
start_session_bus


# In MiB. 100 and 160 once made Qt wait for good on Debian 12 and end with std::bad_alloc on Debian 13;
# below about 1024 a start could fail either way, at a point that depended on timing.
for limit in 100 160 1024 2047; do
  (ulimit -v $((limit * 1024)) && exec "$kelbast") >"$work/$limit.out" 2>"$work/$limit.err" &
  pid=$!
  pids+=("$pid")
  wait_for_seconds 15 has_ended "$pid" || fail "$limit MiB: the program did not end within fifteen seconds: $(head -c 2000 "$work/$limit.err")"
  status=0
  wait "$pid" || status=$?
  expected="kelbast: cannot start: the address-space limit of $limit MiB is below the 2048 MiB it needs (ulimit -v)"
  if [ "$status" != 1 ] || [ "$(cat "$work/$limit.err")" != "$expected" ]; then
    fail "$limit MiB: ended with status $status and: $(head -c 2000 "$work/$limit.err")"
  fi
  echo "ok: $limit MiB: ended with status 1: $(cat "$work/$limit.err")"
done
for limit in 2048 4096; do
  (ulimit -v $((limit * 1024)) && exec "$kelbast") >"$work/$limit.out" 2>"$work/$limit.err" &
  pid=$!
  pids+=("$pid")
  window_or_fail "$limit MiB" "$work/$limit.err"
  close_and_expect_success "$window" "$pid" "$limit MiB" "$work/$limit.err"
  echo "ok: $limit MiB: window shown and closed"
done
