#!/usr/bin/env bash
# The real window at each scale Linux desktops offer (Xft.dpi 96 to 192), and at odd ones between and below
# them, on a 1920x1080 X screen, and once on a dark system palette: clicked, photographed, and checked pixel
# by pixel against its accessibility tree by window_check.py.
# Usage: screen_scales_test.sh KELBAST SCREENSHOT-TOOL OUTPUT-DIRECTORY PICTURE LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 screenshot=$2 out=$3 picture=$4 fixture=$5
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
# The dark palette is qt6ct's; the screenshots are read with the Python Imaging Library.
needs /usr/share/qt6ct/colors/darker.conf
needs_python_modules PIL
KELBAST_TEST_SCREEN=1920x1080 start_x_session
start_accessibility_bus
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING
split_listings "$fixture"

# A dark system palette, as qt6ct's "darker" colour scheme gives Qt programs.
mkdir -p "$work/dark/qt6ct"
cat >"$work/dark/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

# Xft.dpi, the user's Qt scale factor, the palette, and what else to check there: the design rectangles
# and the picture at the design resolution, which 96 ppi scaled by 1.25 is too. At 84 the solutions'
# separator is wider than its box in the font size the scaling rule gives.
scales=(
  "84 1 light"
  "96 1 light"
  "108 1 light"
  "120 1 light --design --picture $picture"
  "132 1 light"
  "144 1 light"
  "168 1 light"
  "192 1 light"
  "96 1.25 light --design --picture $picture"
  "120 1 dark --design --dark"
)
for row in "${scales[@]}"; do
  read -r dpi factor palette extra <<<"$row"
  [ "$factor" = 1 ] || dpi="$dpi-scaled-$factor"
  echo "Xft.dpi: ${dpi%%-*}" | xrdb -merge
  if [ "$factor" = 1 ]; then unset QT_SCALE_FACTOR; else export QT_SCALE_FACTOR=$factor; fi
  if [ "$palette" = dark ]; then
    dpi="$dpi-dark"
    XDG_CONFIG_HOME="$work/dark" QT_QPA_PLATFORMTHEME=qt6ct "$kelbast" >"$work/$dpi.log" 2>&1 &
  else
    "$kelbast" >"$work/$dpi.log" 2>&1 &
  fi
  pid=$!
  pids+=("$pid")
  window=$(find_window) || fail "$dpi: no window: $(cat "$work/$dpi.log")"
  "$screenshot" "$out/scale-$dpi-start.png"
  timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$out/scale-$dpi-start.png" --wraps-only ||
    fail "$dpi: the initial texts wrap"
  search_and_settle "$screenshot" "$dpi"
  "$screenshot" "$out/scale-$dpi.png"
  # shellcheck disable=SC2086 # the row's extra checks are words
  timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$out/scale-$dpi.png" --window "$window" \
    --screen 1920 1080 $extra || fail "$dpi: the window is not as it should be (screenshot: $out/scale-$dpi.png)"
  close_and_expect_success "$window" "$pid" "$dpi" "$work/$dpi.log"
  echo "ok: Xft.dpi $dpi"
done
