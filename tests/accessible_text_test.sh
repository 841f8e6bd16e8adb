#!/usr/bin/env bash
# Every text call a screen reader makes of the two boxes, through Qt's accessibility bridge, at offsets in
# the text and out of it, before and after a search: each answers within 50 ms, as the fastest of five
# tries, so that a busy machine's pauses do not count and a call slow in itself still does; and the extents
# of a range of a hundred million offsets take the program at most 30 s of processor time (the bridge asks
# for each of its offsets, so that is 300 ns an offset at most, some forty times what one costs), counted
# in the program's own processor time, which a busy machine does not stretch.
# Usage: accessible_text_test.sh KELBAST LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 fixture=$2
# shellcheck source=../script/lib/xsession.sh
source "$(dirname "$0")/../script/lib/xsession.sh"
start_x_session
start_accessibility_bus
split_listings "$fixture"

"$kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "no window: $(cat "$work/kelbast.log")"
a11y count Solutions >/dev/null || fail "the boxes cannot be read: $(cat "$work/kelbast.log")"

# Each call with a timeout of its own; the slowest is told.
check_calls() {
  local box slowest ms call
  for box in "Explanation and tested arrangements" Solutions; do
    # Five tries of some 250 calls: on a busy machine they take longer than a11y's usual 20 s.
    slowest=$(timeout 120 "$kelbast_tests/a11y.py" --pid "$pid" --wait 5 calls "$box") || fail "$1, $box: a call got no answer: $(tail -n 5 "$work/kelbast.log")"
    read -r ms call <<<"$slowest"
    awk -v ms="$ms" 'BEGIN { exit !(ms < 50) }' || fail "$1, $box: the slowest call took $ms ms: $call"
    echo "ok: $1, $box: the slowest call took $ms ms: $call"
  done
}
check_calls "before a search"
a11y action SearchBtn Press || fail "the button does not answer"
wait_for shows_listings || fail "a search did not fill both boxes"
check_calls "after a search"

# Qt's bridge joins the rectangles of every offset from the start to the end given, the end included, so
# a range's time is the cost of an offset many times over; the largest end it can count to without going
# round, one less than the largest int, takes some 15 s on the development machine.
# The processor time the program has used, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
for box in "Explanation and tested arrangements" Solutions; do
  before=$(ticks)
  result=$(timeout 150 "$kelbast_tests/a11y.py" --pid "$pid" --wait 120 range "$box" 0 100000000) ||
    fail "$box: the extents of a range of a hundred million offsets got no answer within 120 s"
  used=$((($(ticks) - before) * 1000 / $(getconf CLK_TCK)))
  [ "$used" -le 30000 ] ||
    fail "$box: the extents of a range of a hundred million offsets took $used ms of the program's processor time"
  read -r ms x y width height <<<"$result"
  whole=$(a11y range "$box" 0 -1)
  [ "$x $y $width $height" = "$(cut -d' ' -f2- <<<"$whole")" ] ||
    fail "$box: the range of a hundred million offsets is at $x $y $width $height, the whole text at ${whole#* }"
  echo "ok: $box: a range of a hundred million offsets in $ms ms ($used ms of the program's processor time)," \
    "where the whole text is"
done
close_and_expect_success "$window" "$pid" "after the calls" "$work/kelbast.log"
