#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager, clicks it with xdotool, and closes it.
# Usage: real_window_test.sh KELBAST SCREENSHOT-TOOL OUTPUT-DIRECTORY
set -euo pipefail
kelbast=$1 screenshot=$2 out=$3
mkdir -p "$out"
source "$(dirname "$0")/xsession.sh"
start_x_session

# A stand-in for the desktop's opener that records what it was asked to open.
mkdir "$work/opener" "$work/empty"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\${QT_ENABLE_HIGHDPI_SCALING-unset}" >"$work/opened-environment"
printf '%s\n' "\$#" "\$@" >"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"

# The geometry of the window's client area as the X server has it: x y width height.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                            /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# One run: the resolution's name, the expected client size, the scale of design pixels (num/den), PATH.
run() {
  local name=$1 width=$2 height=$3 num=$4 den=$5 path=$6
  PATH="$path" "$kelbast" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local window
  window=$(find_window) || fail "$name: no window called Kelbast: $(cat "$work/$name.log")"
  sleep 0.5
  read -r x y w h < <(client_geometry "$window")
  [ "$w" = "$width" ] && [ "$h" = "$height" ] || fail "$name: client area ${w}x$h, expected ${width}x$height"

  scale() { echo $(( ($1 * num * 2 + den) / (den * 2) )); }
  local memo_x=$((x + $(scale 480))) memo_y=$((y + $(scale 72))) memo_w=$(scale 385) memo_h=$(scale 449)
  local before after again
  before=$("$screenshot" "$out/window-$name.png" --crop "$x" "$y" "$w" "$h" --digest "$memo_x" "$memo_y" "$memo_w" "$memo_h")

  xdotool mousemove --sync $((x + $(scale 537))) $((y + $(scale 36))) click 1
  for _ in $(seq 50); do
    sleep 0.1
    after=$("$screenshot" "$out/window-$name-searched.png" --crop "$x" "$y" "$w" "$h" --digest "$memo_x" "$memo_y" "$memo_w" "$memo_h")
    [ "$after" != "$before" ] && break
  done
  [ "$after" != "$before" ] || fail "$name: the click on SearchBtn changed nothing"

  rm -f "$work/opened"
  xdotool mousemove --sync $((x + w / 2)) $((y + h - $(scale 11))) click 1
  if [ "$path" = "$work/opener" ]; then
    wait_for test -s "$work/opened" || fail "$name: the credit line opened nothing"
    printf '1\n%s\n' "$KELBAST_HOME_URL" | cmp -s - "$work/opened" ||
      fail "$name: the opener got $(tr '\n' ' ' <"$work/opened")"
    # How the window is scaled is the program's own business, not the browser's.
    [ "$(cat "$work/opened-environment")" = unset ] || fail "$name: the opener inherited the program's scaling"
  fi
  # The window still answers and a search gives the same boxes again.
  xdotool mousemove --sync $((x + $(scale 537))) $((y + $(scale 36))) click 1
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
