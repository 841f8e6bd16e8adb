#!/usr/bin/env bash
# The real window where fontconfig finds no font at all, and where it finds a single bitmap font: the
# window opens, with whatever Qt draws text with, and closes with status 0. With no font to measure (none,
# or one that does not scale), the window takes the design's own scale for the screen, 96 over 120 at
# 96 ppi and its design size at 120.
# Usage: no_fonts_test.sh KELBAST BITMAP-FONT
set -euo pipefail
kelbast=$1 bitmap=$2
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs "$bitmap"
start_x_session

# One fontconfig configuration per case, each reading one folder of its own and caching apart.
fonts_in() {
  local name=$1
  mkdir -p "$work/$name/fonts" "$work/$name/cache"
  cat >"$work/$name/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$work/$name/fonts</dir><cachedir>$work/$name/cache</cachedir></fontconfig>
CONF
}
fonts_in none
fonts_in bitmap
cp "$bitmap" "$work/bitmap/fonts/"

# One run: the case, Xft.dpi, and the client size expected ("any" where the font decides it).
run() {
  local name=$1 dpi=$2 size=$3 pid window
  echo "Xft.dpi: $dpi" | xrdb -merge
  FONTCONFIG_FILE="$work/$name/fonts.conf" "$kelbast" >"$work/$name-$dpi.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window_or_fail "$name at $dpi" "$work/$name-$dpi.log"
  read -r _ _ w h < <(client_geometry "$window")
  if [ "$size" != any ] && [ "${w}x$h" != "$size" ]; then fail "$name at $dpi: client area ${w}x$h, expected $size"; fi
  close_and_expect_success "$window" "$pid" "$name at $dpi" "$work/$name-$dpi.log"
  echo "ok: $name at $dpi ppi, client ${w}x$h"
}

# 1066 x 611 design pixels; 96/120 of them, rounded, at 96 ppi.
run none 96 853x489
run none 120 1066x611
run bitmap 96 853x489
run bitmap 120 1066x611
