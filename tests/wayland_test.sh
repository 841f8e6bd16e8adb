#!/usr/bin/env bash
# The real window on Wayland, under a headless weston at output scale 1 and 2: its size, a search driven
# through the accessibility tree (weston's headless back-end has no input devices), the boxes' texts, and
# the frames in weston's own screenshot. Usage: wayland_test.sh KELBAST OUTPUT-DIRECTORY LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 out=$2 fixture=$3
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
unset DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_accessibility_bus
split_listings "$fixture"

# The compositor's logical pixels of the client area and where it put it: the opaque part of its view.
client_origin() {
  timeout 10 weston-debug scene-graph 2>/dev/null |
    awk '/top-level window .Kelbast/{found=1} found && /opaque:/{gsub(/[^0-9 ]/, " "); print $1, $2; exit}'
}

# Output scale, and the client area's expected size there in the compositor's logical pixels: the
# window's own rule in device pixels (782x448 at 96 ppi, 1777x1018 at 192), halved where the scale is 2.
runs=("1 782 448" "2 889 509")
for run in "${runs[@]}"; do
  read -r scale width height <<<"$run"
  socket="kelbast-$scale"
  printf '[core]\nshell=desktop-shell.so\n[shell]\npanel-position=none\nstartup-animation=none\nanimation=none\n[output]\nname=headless\nscale=%s\n' \
    "$scale" >"$work/weston-$scale.ini"
  weston --backend=headless-backend.so --use-pixman --socket="$socket" --width=1920 --height=1080 --debug \
    --idle-time=0 --config="$work/weston-$scale.ini" >"$work/weston-$scale.log" 2>&1 &
  weston=$!
  pids+=("$weston")
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(cat "$work/weston-$scale.log")"
  export WAYLAND_DISPLAY=$socket
  QT_QPA_PLATFORM=wayland "$kelbast" >"$work/kelbast-$scale.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  a11y() { timeout 20 "$here/a11y.py" --pid "$pid" "$@"; }
  shows_solutions() { cmp -s "$work/solutions.txt" <(a11y text Solutions; echo); }
  read -r _ _ w h < <(a11y extents Kelbast) || fail "scale $scale: no window: $(cat "$work/kelbast-$scale.log")"
  [ "$w $h" = "$width $height" ] || fail "scale $scale: client area ${w}x$h, expected ${width}x$height"
  a11y action SearchBtn Press
  wait_for shows_solutions || { cat "$work/kelbast-$scale.log"; fail "scale $scale: Memo2 is not the listing"; }
  cmp -s "$work/tested.txt" <(a11y text 'Explanation and tested arrangements'; echo) ||
    fail "scale $scale: Memo1 is not the listing"
  sleep 0.5
  read -r ox oy < <(client_origin) || fail "scale $scale: weston does not show the window"
  (cd "$work" && rm -f wayland-screenshot*.png && timeout 10 weston-screenshooter >/dev/null 2>&1) ||
    fail "scale $scale: no screenshot"
  mv "$work"/wayland-screenshot*.png "$out/wayland-$scale.png"
  timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$out/wayland-$scale.png" --origin "$ox" "$oy" \
    --scale "$scale" || fail "scale $scale: the window is not as it should be (screenshot: $out/wayland-$scale.png)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  kill "$weston"
  wait "$weston" 2>/dev/null || true
  echo "ok: Wayland at scale $scale, client ${w}x$h logical pixels at $ox,$oy"
done
