#!/usr/bin/env bash
# Starts the real program under address-space limits too tight for all the threads Qt starts (its D-Bus
# thread, its painting threads) but wide enough to load it. At each, within fifteen seconds, it either
# shows its window and closes with status 0 when asked, or ends by itself with status 1 and one line on
# standard error: never waits for ever. Sanitized builds reserve far more address space than any of these
# limits allows, so there the test is skipped.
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


# In MiB. On Debian 12's Qt 6.4, 100 leaves no room for the D-Bus thread, 120 to 160 none for the
# threads that paint large areas.
for limit in 100 120 140 160; do
  (ulimit -v $((limit * 1024)) && exec "$kelbast") >"$work/$limit.out" 2>"$work/$limit.err" &
  pid=$!
  pids+=("$pid")
  wait_for_seconds 15 shown_or_ended || fail "$limit MiB: neither a window nor an end within fifteen seconds: $(head -c 2000 "$work/$limit.err")"
  if has_ended "$pid"; then
    status=0
    wait "$pid" || status=$?
    lines=$(wc -l <"$work/$limit.err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ]; then
      fail "$limit MiB: ended with status $status and $lines lines on standard error: $(head -c 2000 "$work/$limit.err")"
    fi
    echo "ok: $limit MiB: ended with status 1: $(cat "$work/$limit.err")"
  else
    window=$(find_window) || fail "$limit MiB: no window"
    close_and_expect_success "$window" "$pid" "$limit MiB" "$work/$limit.err"
    echo "ok: $limit MiB: window shown and closed"
  fi
done
