#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager, finds its controls through its accessibility
# tree as a screen reader does, clicks them with xdotool, and closes it.
# Usage: real_window_test.sh KELBAST SCREENSHOT-TOOL OUTPUT-DIRECTORY
set -euo pipefail
kelbast=$1 screenshot=$2 out=$3
mkdir -p "$out"
tests=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$tests/../script/lib/xsession.sh"
start_x_session
start_accessibility_bus

# A stand-in for the desktop's opener that records what it was asked to open, and first prints on its output
# and its errors as xdg-open does where it finds no browser.
mkdir "$work/opener" "$work/empty"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "xdg-open stand-in: on its output"
echo "xdg-open stand-in: no method available" >&2
/usr/bin/env >"$work/opened-environment"
printf '%s\n' "\$#" "\$@" >"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"

# One run: the resolution's name, the expected client size, the scale of design pixels (num/den), PATH.
run() {
  local name=$1 width=$2 height=$3 num=$4 den=$5 path=$6
  # Qt scale settings of the user's own, which the window ignores and the browser must still get.
  PATH="$path" QT_SCREEN_SCALE_FACTORS="1;1" QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough "$kelbast" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local window
  window=$(find_window) || fail "$name: no window called Kelbast: $(cat "$work/$name.log")"
  # Where the window manager has put it, once it stays there.
  read -r x y w h < <(wait_until_settled client_geometry "$window") || fail "$name: the window does not settle"
  if [ "$w" != "$width" ] || [ "$h" != "$height" ]; then fail "$name: client area ${w}x$h, expected ${width}x$height"; fi
  # The window manager draws the window's own icon, at a title bar's size and a task switcher's.
  local icons
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort | tr '\n' ' ')
  [ "$icons" = "Icon (128 x 128) Icon (48 x 48) " ] || fail "$name: the window's icons are: ${icons:-none}"

  scale() { echo $(( ($1 * num * 2 + den) / (den * 2) )); }
  # Where the controls are, as the program tells a screen reader. Qt gives extents in its own pixels,
  # which are larger than the screen's where it scales the window itself: the window's own extents
  # against the X server's give the ratio, and rounding its products can be one pixel out.
  local frame memo button credit
  frame=$("$tests/a11y.py" --pid "$pid" extents Kelbast) || fail "$name: no accessible window"
  to_screen() { awk -v ratio="$(awk -v w="$w" '{print w / $3}' <<<"$frame")" \
                    '{printf "%.0f %.0f %.0f %.0f\n", $1 * ratio, $2 * ratio, $3 * ratio, $4 * ratio}'; }
  memo=$("$tests/a11y.py" --pid "$pid" extents "Explanation and tested arrangements" | to_screen)
  button=$("$tests/a11y.py" --pid "$pid" extents SearchBtn | to_screen)
  credit=$("$tests/a11y.py" --pid "$pid" dump | awk -F'\t' '$1 ~ /link$/ {print $3; exit}' | to_screen)
  # The design's own numbers, scaled, are the oracle for where they should be.
  expect_at() {
    local what=$1 got=$2 want
    want="$((x + $(scale "$3"))) $((y + $(scale "$4"))) $(scale "$5") $(scale "$6")"
    awk -v want="$want" '{ split(want, w, " "); for (i = 1; i <= 4; i++) if ($i - w[i] > 1 || w[i] - $i > 1) exit 1 }' \
      <<<"$got" || fail "$name: $what at $got, expected $want"
  }
  expect_at Memo1 "$memo" 480 72 385 449
  expect_at SearchBtn "$button" 480 24 115 25
  expect_at StaticText1 "$credit" 0 588 1066 23
  local memo_x memo_y memo_w memo_h button_x button_y button_w button_h credit_x credit_y credit_w credit_h
  read -r memo_x memo_y memo_w memo_h <<<"$memo"
  read -r button_x button_y button_w button_h <<<"$button"
  read -r credit_x credit_y credit_w credit_h <<<"$credit"
  local before after again
  before=$("$screenshot" "$out/window-$name.png" --crop "$x" "$y" "$w" "$h" --digest "$memo_x" "$memo_y" "$memo_w" "$memo_h")

  xdotool mousemove --sync $((button_x + button_w / 2)) $((button_y + button_h / 2)) click 1
  for _ in $(seq 50); do
    sleep 0.1
    after=$("$screenshot" "$out/window-$name-searched.png" --crop "$x" "$y" "$w" "$h" --digest "$memo_x" "$memo_y" "$memo_w" "$memo_h")
    [ "$after" != "$before" ] && break
  done
  [ "$after" != "$before" ] || fail "$name: the click on SearchBtn changed nothing"

  rm -f "$work/opened"
  xdotool mousemove --sync $((credit_x + credit_w / 2)) $((credit_y + credit_h / 2)) click 1
  if [ "$path" = "$work/opener" ]; then
    wait_for test -s "$work/opened" || fail "$name: the credit line opened nothing"
    printf '1\n%s\n' "$KELBAST_HOME_URL" | cmp -s - "$work/opened" ||
      fail "$name: the opener got $(tr '\n' ' ' <"$work/opened")"
    # The browser gets the user's environment exactly, whatever the program changed for itself.
    given() { PATH="$path" QT_SCREEN_SCALE_FACTORS="1;1" QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough /usr/bin/env; }
    ours() { grep -v -E '^(_|PWD|SHLVL)=' | sort; }
    diff <(given | ours) <(ours <"$work/opened-environment") >"$work/environment.diff" ||
      fail "$name: the opener's environment is not the user's: $(cat "$work/environment.diff")"
    # What the opener printed stays out of the program's own output and errors.
    ! grep -F "xdg-open stand-in" "$work/$name.log" || fail "$name: the opener's output came out with the program's"
  fi
  # The window still answers and a search gives the same boxes again.
  xdotool mousemove --sync $((button_x + button_w / 2)) $((button_y + button_h / 2)) click 1
  sleep 0.3
  for _ in $(seq 50); do
    again=$("$screenshot" "$work/again.png" --digest "$memo_x" "$memo_y" "$memo_w" "$memo_h")
    [ "$again" = "$after" ] && break
    sleep 0.1
  done
  [ "$again" = "$after" ] || fail "$name: a second search looked different"
  kill -0 "$pid" 2>/dev/null || fail "$name: the program ended"

  close_and_expect_success "$window" "$pid" "$name" "$work/$name.log"
  echo "ok: $name, client ${w}x$h at $x,$y"
}

# At 96 ppi the window follows the stand-in base font's text heights, 11 over 15 for DejaVu Sans.
run 96ppi 782 448 11 15 "$work/opener"
# With Xft.dpi 120 the screen has the design resolution: the window is its design size.
echo "Xft.dpi: 120" | xrdb -merge
run 120ppi 1066 611 1 1 "$work/opener"
# With no opener at all the credit line does nothing and the window carries on.
run 120ppi-no-opener 1066 611 1 1 "$work/empty"
