#!/usr/bin/env bash
# A mebibyte of unbroken text sent into each box through its accessibility interface, as any program on
# the accessibility bus can: by SetTextContents, InsertText, and PasteText of a clipboard that big, and by
# InsertText of one character whose length argument says a mebibyte, which Qt pads the text out to. Each
# call is answered, and the window answers again, within a second; the box then holds exactly its input
# limit (at most, for the padded text); and a search afterwards fills both boxes with the listings exactly.
# Usage: accessible_input_test.sh KELBAST LISTINGS-FIXTURE [CALL...] (by default set insert paste pad)
set -euo pipefail
kelbast=$1 fixture=$2
shift 2
calls=("$@")
[ ${#calls[@]} -gt 0 ] || calls=(set insert paste pad)
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs xclip
start_x_session
start_accessibility_bus
split_listings "$fixture"

# The most characters a person's input can bring a box to (kMaxLength in forms/memo.h).
limit=8192
head -c $((1024 * 1024)) /dev/zero | tr '\0' x >"$work/mebibyte.txt"
: >"$work/empty.txt"
# The clipboard is owned by xclip for as long as the test runs.
xclip -quiet -selection clipboard -i <"$work/mebibyte.txt" >"$work/xclip.log" 2>&1 &
pids+=($!)

"$kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "no window: $(cat "$work/kelbast.log")"
a11y count Solutions >/dev/null || fail "the boxes cannot be read: $(cat "$work/kelbast.log")"

for box in "Explanation and tested arrangements" Solutions; do
  for call in "${calls[@]}"; do
    # From an empty box, so that what the call brings is all the box holds.
    a11y edit "$box" set "$work/empty.txt" >/dev/null || fail "$box: could not be emptied"
    started=$(date +%s%N)
    result=$(a11y edit "$box" "$call" "$work/mebibyte.txt") ||
      fail "$box, $call: the window stopped answering: $(tail -n 20 "$work/kelbast.log")"
    read -r call_ms count answer_ms <<<"$result"
    [ "$call_ms" -le 1000 ] || fail "$box, $call: the call took $call_ms ms"
    if [ "$call" = pad ]; then
      [ "$count" -le "$limit" ] || fail "$box, $call: the box holds $count characters, past its limit of $limit"
    else
      [ "$count" = "$limit" ] || fail "$box, $call: the box holds $count characters, not its limit of $limit"
    fi
    echo "ok: $box, $call of 1 MiB: $call_ms ms, $count characters, next answer in $answer_ms ms" \
      "($(( ($(date +%s%N) - started) / 1000000 )) ms in all)"
  done
done

a11y action SearchBtn Press || fail "the button no longer answers"
wait_for shows_listings || fail "a search after the edits did not fill both boxes exactly"
close_and_expect_success "$window" "$pid" "after the edits" "$work/kelbast.log"
echo "ok: every accessible edit held to the limit of $limit characters"
