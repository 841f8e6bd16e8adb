#!/usr/bin/env bash
# Runs a stand-in test that leaves two processes behind, one of them moved out of its process tree as a
# daemon is, through contained.sh, with and without a process namespace, ending by itself or with the run
# killed outright as CTest kills it at a timeout: each time nothing of it is left running afterwards, what
# it left is named, and under KELBAST_NO_SKIP=1 the test fails for it.
# Usage: contained_test.sh
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=../script/lib/processes.sh
source "$here/../script/lib/processes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stand-in: a child left running, and a daemon's way out of the tree; then it waits SECONDS.
cat >"$work/leaves-two.sh" <<'EOF'
#!/bin/bash
sleep 300 &
(setsid sleep 300 &)
echo started
sleep "$1"
EOF
chmod +x "$work/leaves-two.sh"

# Sets `left` to the processes marked with this case's mark, however far from the run they have moved.
marked() {
  local entry
  left=()
  for entry in /proc/[0-9]*; do
    has_ended "${entry#/proc/}" || ! has_variable "${entry#/proc/}" "KELBAST_CONTAINED_CASE=$1" || left+=("${entry#/proc/}")
  done
}

find_pid_namespace
ways=(without)
[ ${#pid_namespace[@]} -eq 0 ] || ways+=(with)
# how the run ends | KELBAST_NO_SKIP | the status expected | "named" where contained.sh names what was left
cases=(
  "by itself||0|named"
  "by itself|1|1|named"
  "killed||137|"
)
for way in "${ways[@]}"; do
  without=""
  [ "$way" = with ] || without=1
  for row in "${cases[@]}"; do
    IFS='|' read -r ending strict expected named <<<"$row"
    name="$way a namespace, ended $ending${strict:+, strict}"
    mark="$$.$way.$ending.$strict"
    status=0
    if [ "$ending" = killed ]; then
      # Killed once the stand-in has started: its sleeps are running.
      KELBAST_CONTAINED_CASE=$mark KELBAST_CONTAINED_WITHOUT_NAMESPACE=$without KELBAST_NO_SKIP=$strict \
        "$here/contained.sh" "$work/leaves-two.sh" 60 >"$work/out" 2>&1 &
      runner=$!
      wait_for_start() { grep -q started "$work/out"; }
      for _ in $(seq 100); do wait_for_start && break; sleep 0.1; done
      kill -KILL "$runner"
      { wait "$runner"; } 2>/dev/null || status=$?
    else
      KELBAST_CONTAINED_CASE=$mark KELBAST_CONTAINED_WITHOUT_NAMESPACE=$without KELBAST_NO_SKIP=$strict \
        "$here/contained.sh" "$work/leaves-two.sh" 0 >"$work/out" 2>&1 || status=$?
    fi
    [ "$status" = "$expected" ] || fail "$name: status $status, expected $expected: $(cat "$work/out")"
    if [ -n "$named" ] && [ "$(grep -c 'left running: .*sleep 300' "$work/out")" != 2 ]; then
      fail "$name: the two processes left are not named: $(cat "$work/out")"
    fi
    # The watcher of a run without a namespace looks twice a second.
    for _ in $(seq 30); do
      marked "$mark"
      [ ${#left[@]} -gt 0 ] || break
      sleep 0.1
    done
    if [ ${#left[@]} -gt 0 ]; then
      for pid in "${left[@]}"; do echo "left: $pid $(command_of "$pid")" >&2; done
      end_processes "${left[@]}"
      fail "$name: ${#left[@]} processes left running"
    fi
    echo "ok: $name: status $status, nothing left running"
  done
done
[ ${#ways[@]} -eq 2 ] || echo "ok: no process namespace can be had here; the way without one was tested alone"
