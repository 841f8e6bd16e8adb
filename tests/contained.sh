#!/usr/bin/env bash
# Runs one test among processes of its own, and ends whatever it leaves running, however it ends. Where the
# system allows it, the test is the first process of a process namespace of its own: it sees no process
# outside (a screen reader the user runs, another run of the tests), and the namespace ends with all in it
# even where the run is killed outright. Elsewhere the test's processes carry a mark in their environment,
# and a watcher outside the run ends the marked ones once the run is over, however it ended.
# What the test left running is named on standard error and ended; under KELBAST_NO_SKIP=1 (script/test)
# it fails the test.
# Usage: contained.sh COMMAND [ARGUMENT...]
set -uo pipefail
# shellcheck source=../script/lib/processes.sh
source "$(dirname "$0")/../script/lib/processes.sh"

# Sets `left` to the test's processes still running: every one in the namespace but this one, or every one
# with the mark. Reads /proc with the shell's own commands, so that it finds none of its own.
left_running() {
  local entry pid
  left=()
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    { [ "$pid" != "$$" ] && ! has_ended "$pid"; } || continue
    [ -z "$mark" ] || has_variable "$pid" "KELBAST_TEST_RUN=$mark" || continue
    left+=("$pid")
  done
}

# Runs the test, passes on a request to end to it (so that its own clean-up runs), and then ends what it
# left: given three seconds first, as a server whose clients have gone may take a moment to end.
run_test() {
  local status=0 pid
  if [ -n "$mark" ]; then KELBAST_TEST_RUN=$mark "$@" & else "$@" & fi
  local test_pid=$!
  trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT HUP
  wait "$test_pid" || status=$?
  # A request to end interrupts the wait; the test's own status comes once it has ended.
  while ! has_ended "$test_pid"; do
    status=0
    wait "$test_pid" || status=$?
  done
  for _ in $(seq 30); do
    left_running
    [ ${#left[@]} -gt 0 ] || exit "$status"
    sleep 0.1
  done
  for pid in "${left[@]}"; do echo "contained.sh: the test left running: $pid $(command_of "$pid")" >&2; done
  end_processes "${left[@]}"
  if [ "${KELBAST_NO_SKIP:-}" = 1 ] && { [ "$status" = 0 ] || [ "$status" = 77 ]; }; then
    echo "FAIL: the test left processes running" >&2
    status=1
  fi
  exit "$status"
}

mark=""
case ${1:-} in
  --inside)
    shift
    run_test "$@"
    ;;
  --watch)
    # The watcher: once the run has ended, whatever the way, every marked process still there is ended.
    runner=$2 mark=$3
    while ! has_ended "$runner"; do sleep 0.5; done
    left_running
    end_processes "${left[@]}"
    exit 0
    ;;
esac

# KELBAST_CONTAINED_WITHOUT_NAMESPACE=1 takes the way of a system that allows no namespace, to test it.
[ "${KELBAST_CONTAINED_WITHOUT_NAMESPACE:-}" = 1 ] || find_pid_namespace
if [ ${#pid_namespace[@]} -gt 0 ]; then
  exec "${pid_namespace[@]}" "$BASH" "$0" --inside "$@"
fi
# No namespace: the mark, unique to this run, and the watcher, started outside this run's processes so that
# it outlives the run's end by a kill.
mark="$$.$(date +%s%N)"
(setsid "$BASH" "$0" --watch "$$" "$mark" </dev/null >/dev/null 2>&1 &)
run_test "$@"
