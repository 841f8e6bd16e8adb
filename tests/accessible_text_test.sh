#!/usr/bin/env bash
# Every text call a screen reader makes of the two boxes, through Qt's accessibility bridge, at offsets in
# the text and out of it, before and after a search and on texts hard to lay out at the boxes' limit
# (tests/fixtures/long_texts.txt): each answers within 50 ms, as the fastest of five tries, so that a busy
# machine's pauses do not count and a call slow in itself still does; the extents of a whole hard text,
# 8,192 characters asked for one by one, within 50 ms of the program's own processor time the first time
# after the text came, the least of three (3 to 32 ms on the development machine, with other builds
# running; the box's own carets took up to 2.8 s); and the extents of a range of a hundred million offsets take the program at most 30 s of
# processor time (the bridge asks for each of its offsets, so that is 300 ns an offset at most, some forty
# times what one costs), counted in the program's own processor time, which a busy machine does not stretch.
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

# Each call with a timeout of its own; the slowest is told. Usage: check_calls WHAT [BOX...] (both boxes)
boxes=("Explanation and tested arrangements" Solutions)
check_calls() {
  local what=$1 box slowest ms call
  shift
  for box in "${@:-${boxes[@]}}"; do
    # Five tries of some 250 calls: on a busy machine they take longer than a11y's usual 20 s.
    slowest=$(timeout 120 "$kelbast_tests/a11y.py" --pid "$pid" --wait 5 calls "$box") ||
      fail "$what, $box: a call got no answer: $(tail -n 5 "$work/kelbast.log")"
    read -r ms call <<<"$slowest"
    awk -v ms="$ms" 'BEGIN { exit !(ms < 50) }' || fail "$what, $box: the slowest call took $ms ms: $call"
    echo "ok: $what, $box: the slowest call took $ms ms: $call"
  done
}
check_calls "before a search"
a11y action SearchBtn Press || fail "the button does not answer"
wait_for shows_listings || fail "a search did not fill both boxes"
check_calls "after a search"

# Qt's bridge joins the rectangles of every offset from the start to the end given, the end included, so
# a range's time is the cost of an offset many times over; the largest end it can count to without going
# round, one less than the largest int, takes some 15 s on the development machine.
# The processor time the program has used, in clock ticks, and its main thread's in nanoseconds.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
thread_ns() { read -r ns _ <"/proc/$pid/schedstat" && echo "$ns"; }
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

# Each hard text put into each box as a screen reader's program may put it (cut at the limit like a paste),
# then the extents of all of it, the first call after the text came, and every other call.
/usr/bin/python3 - "$(dirname "$fixture")/long_texts.txt" "$work" >"$work/texts" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="ascii"):
    if line.startswith("#") or "\t" not in line:
        continue
    name, piece = line.rstrip("\n").split("\t", 1)
    piece = re.sub(r"\\u([0-9a-f]{4})|\\U([0-9a-f]{8})", lambda m: chr(int(m.group(1) or m.group(2), 16)), piece)
    open(f"{sys.argv[2]}/{name}.txt", "w", encoding="utf-8").write(piece * (8192 // len(piece) + 1))
    print(name)
PY
mapfile -t texts <"$work/texts"
[ ${#texts[@]} -gt 0 ] || fail "no texts in the fixture"
for name in "${texts[@]}"; do
  for box in "${boxes[@]}"; do
    # The least of three first calls, each after the text was put in afresh, in the processor time of the
    # program's own thread, which answers them: a busy machine's waits do not count, the call's work does.
    fastest=""
    for _ in 1 2 3; do
      a11y edit "$box" set "$work/$name.txt" >/dev/null || fail "$name, $box: the text could not be put in"
      before=$(thread_ns)
      result=$(a11y --wait 10 range "$box" 0 -1) || fail "$name, $box: the whole text's extents got no answer in 10 s"
      used=$((($(thread_ns) - before) / 1000000))
      read -r ms _ <<<"$result"
      if [ -z "$fastest" ] || [ "$used" -lt "$fastest" ]; then fastest=$used; fi
    done
    [ "$fastest" -lt 50 ] || fail "$name, $box: the whole text's extents took $fastest ms of the program's time"
    echo "ok: $name, $box: the whole text's extents in $fastest ms of the program's time ($ms ms the last)"
    check_calls "$name" "$box"
  done
done
close_and_expect_success "$window" "$pid" "after the calls" "$work/kelbast.log"
