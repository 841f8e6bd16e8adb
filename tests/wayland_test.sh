#!/usr/bin/env bash
# The real window on Wayland, under a headless weston at output scale 1, 2 and 3: its size, the whole window
# inside the output, a search driven through the accessibility tree (weston's headless back-end has no input
# devices), the boxes' texts, and the frames in weston's own screenshot.
# Usage: wayland_test.sh KELBAST OUTPUT-DIRECTORY LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 out=$2 fixture=$3
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs weston weston-debug weston-screenshooter
needs_python_modules PIL
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING
start_accessibility_bus
split_listings "$fixture"

# Where the compositor put the window, in its logical pixels: the whole of its view (the window with the
# frame it draws itself), then the opaque part, its client area. Prints left top right bottom, twice.
window_view() {
  timeout 10 weston-debug scene-graph 2>/dev/null |
    awk '/top-level window .Kelbast/{found=1}
         found && /position:/{gsub(/[^0-9 ]/, " "); whole=$1 " " $2 " " $3 " " $4}
         found && /opaque:/{gsub(/[^0-9 ]/, " "); print whole, $1, $2, $3, $4; exit}'
}

# Output scale, the output's size in logical pixels, and the client area's expected size there: the
# window's own rule in device pixels (782x448 at 96 ppi, 1777x1018 at 192, 2558x1466 at 288) over the
# scale where it fits; where it does not, as large as fits, reaching across the output on one side.
runs=(
  "1 1920x1080 782x448"
  "2 1920x1080 889x509"
  "3 1920x1080 853x489"
  "2 960x540 fills"
  "3 640x360 fills"
)
for run in "${runs[@]}"; do
  read -r scale output expected <<<"$run"
  name="$scale-$output"
  socket="kelbast-$name"
  printf '[core]\nshell=desktop-shell.so\n[shell]\npanel-position=none\nstartup-animation=none\nanimation=none\n[output]\nname=headless\nscale=%s\n' \
    "$scale" >"$work/weston-$name.ini"
  weston --backend=headless-backend.so --use-pixman --socket="$socket" --width="${output%x*}" --height="${output#*x}" \
    --debug --idle-time=0 --config="$work/weston-$name.ini" >"$work/weston-$name.log" 2>&1 &
  weston=$!
  pids+=("$weston")
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(cat "$work/weston-$name.log")"
  export WAYLAND_DISPLAY=$socket
  QT_QPA_PLATFORM=wayland "$kelbast" >"$work/kelbast-$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  a11y extents Kelbast >/dev/null || fail "$name: no window: $(cat "$work/kelbast-$name.log")"
  # Shown, and fitted again once the frame is known: the view stops changing.
  current=$(wait_until_settled window_view) || fail "$name: weston never shows the window still"
  read -r left top right bottom ox oy _ _ <<<"$current"
  read -r _ _ w h < <(a11y extents Kelbast)
  if [ "$expected" = fills ]; then
    [ "$left" = 0 ] || [ "$right" = "${output%x*}" ] || [ "$top" = 0 ] || [ "$bottom" = "${output#*x}" ] ||
      fail "$name: client area ${w}x$h, the window from $left,$top to $right,$bottom is smaller than fits"
  else
    [ "${w}x$h" = "$expected" ] || fail "$name: client area ${w}x$h, expected $expected"
  fi
  if [ "$right" -gt "${output%x*}" ] || [ "$bottom" -gt "${output#*x}" ]; then
    fail "$name: the window from $left,$top to $right,$bottom runs off the output"
  fi
  a11y action SearchBtn Press
  wait_for shows_solutions || { cat "$work/kelbast-$name.log"; fail "$name: Memo2 is not the listing"; }
  cmp -s "$work/tested.txt" <(a11y text 'Explanation and tested arrangements'; echo) ||
    fail "$name: Memo1 is not the listing"
  sleep 0.5
  (cd "$work" && rm -f wayland-screenshot*.png && timeout 10 weston-screenshooter >/dev/null 2>&1) ||
    fail "$name: no screenshot"
  mv "$work"/wayland-screenshot*.png "$out/wayland-$name.png"
  # Each box's frame is one widget pixel, the output's scale in device pixels, crisp, the field right inside.
  timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$out/wayland-$name.png" --origin "$ox" "$oy" \
    --scale "$scale" || fail "$name: the window is not as it should be (screenshot: $out/wayland-$name.png)"
  end_processes "$pid" "$weston"
  wait "$pid" "$weston" 2>/dev/null || true
  echo "ok: Wayland at scale $scale on $output logical pixels: client ${w}x$h at $ox,$oy, window $left,$top to $right,$bottom"
done
