#!/usr/bin/env bash
# The real window on screens too small for it at the desktop's scale: small screens, a panel that reserves
# the top of the screen, a small monitor beside a large one, and a window manager that tells no frame before
# the window is shown. On each the whole window, frame included, and every control must lie inside the work
# area, with no line wrapped, before and after a search.
# Usage: screen_fit_test.sh KELBAST SCREENSHOT-TOOL PANEL-TOOL OUTPUT-DIRECTORY LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 screenshot=$2 panel=$3 out=$4 fixture=$5
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/processes.sh
source "$here/../script/lib/processes.sh"
needs xrandr
needs_python_modules PIL

# X screen, Xft.dpi, what else the desktop has, and the work area of the monitor holding the window's
# designed position (275,144): x y width height.
rows=(
  "1366x768 144 nothing 0 0 1366 768"
  "1024x768 120 nothing 0 0 1024 768"
  "800x600 120 nothing 0 0 800 600"
  "1920x1080 240 nothing 0 0 1920 1080"
  "1920x1080 192 top-panel 0 40 1920 1040"
  "3840x1440 144 two-monitors 0 0 1280 720"
  "1366x768 144 frame-untold 0 0 1366 768"
)

# One row in an X session of its own, which ends with it.
run_row() (
  read -r size dpi desktop ax ay aw ah <<<"$1"
  name="$size-$dpi-$desktop"
  # shellcheck source=../script/lib/xsession.sh
  source "$here/../script/lib/xsession.sh"
  KELBAST_TEST_SCREEN=$size start_x_session
  start_accessibility_bus
  split_listings "$fixture"
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING
  case $desktop in
    top-panel)
      "$panel" top 40 >/dev/null &
      pids+=($!)
      # The window manager takes the panel's strip out of the work area it publishes.
      wait_for sh -c 'xprop -root _NET_WORKAREA | grep -q "= 0, 40, 1920, 1040"' || fail "$name: the panel reserves nothing"
      ;;
    two-monitors)
      # The screen's one output serves the small monitor, so that no third monitor covers the whole screen.
      xrandr --setmonitor small 1280/339x720/191+0+0 screen >/dev/null
      xrandr --setmonitor large 2560/677x1440/381+1280+0 none >/dev/null
      ;;
    frame-untold)
      # The window manager no longer says it tells frames before windows are shown.
      supported=$(xprop -root _NET_SUPPORTED | sed 's/^[^=]*= //; s/, _NET_REQUEST_FRAME_EXTENTS//')
      xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED "$supported"
      ! xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS || fail "$name: still offered"
      ;;
  esac
  echo "Xft.dpi: $dpi" | xrdb -merge

  "$kelbast" >"$work/kelbast.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(find_window) || fail "$name: no window: $(cat "$work/kelbast.log")"
  # Framed, fitted again where the frame was not known, and placed: the window stops changing.
  current=$(wait_until_settled client_geometry "$window") || fail "$name: the window never stops moving"
  read -r cx cy cw ch <<<"$current"
  wait_until_still "$screenshot" "$cx" "$cy" "$cw" "$ch" || fail "$name: the window is never drawn whole"
  "$screenshot" "$out/fit-$name-start.png"
  check() {
    timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$1" --window "$window" --work-area "$ax" "$ay" "$aw" \
      "$ah" >"$work/check.log" || { grep FAIL "$work/check.log" >&2; fail "$name: $2 (screenshot: $1)"; }
  }
  check "$out/fit-$name-start.png" "the window as it opens"

  search_and_settle "$screenshot" "$name"
  "$screenshot" "$out/fit-$name.png"
  check "$out/fit-$name.png" "the window after a search"

  read -r cx cy cw ch < <(client_geometry "$window")
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/^[^=]*= //')
  # Every row's screen is too small for the window at its scale: made smaller, it is as large as fits,
  # reaching across the work area on the side that limits it.
  [ $((cw + left + right)) = "$aw" ] || [ $((ch + top + bottom)) = "$ah" ] ||
    fail "$name: window ${cw}x$ch with a frame of $left,$right,$top,$bottom is smaller than the ${aw}x$ah work area allows"
  close_and_expect_success "$window" "$pid" "$name" "$work/kelbast.log"
  printf 'ok: %s at Xft.dpi %s (%s): window %dx%d at %d,%d with its frame, factor %s, inside %sx%s at %s,%s, no line wraps\n' \
    "$size" "$dpi" "$desktop" $((cw + left + right)) $((ch + top + bottom)) $((cx - left)) $((cy - top)) \
    "$(awk -v w="$cw" 'BEGIN { printf "%.3f", w / 1066 }')" "$aw" "$ah" "$ax" "$ay"
)

for row in "${rows[@]}"; do run_row "$row"; done
