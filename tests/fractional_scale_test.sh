#!/usr/bin/env bash
# The real window on the Wayland desktops people run at 100 to 200 %: KWin's virtual output at scale 1,
# 1.25, 1.5, 1.75 and 2, set as System Settings sets it (kscreen-doctor), and mutter headless at 1.25 and
# 1.5 with its fractional scales on (gdctl), each telling the window its scale through
# wp_fractional_scale_v1. At each: a search through the accessibility tree; the buffer the window last
# committed, read from its shared memory as its own protocol log (WAYLAND_DEBUG) names it: exactly the
# size the compositor shows it at in device pixels (nothing stretched), its client area as large as on
# X11 at Xft.dpi 96 times the scale within two widget pixels, and every box's frame one width of whole
# device pixels on all four sides. On KWin the scale is changed from 150 to 125 % while the window is
# open, and the window is moved from an output at 150 % to one at 125 %: each time it is laid out again as
# one opened at 125 %, its boxes' text, caret and scrolling kept. On mutter at 200 %, where the window is
# maximised, it lays out as a resize does. Each buffer's findings are kept beside its picture. Qt from 6.5
# on gives each window the compositor's fractional scale as its pixel ratio, the screen's being that scale
# rounded up (startup/toolkit_scaling.h), and from 6.6 on tells the window of a change of it on the same
# screen (QEvent::DevicePixelRatioChange, forms/form.cpp).
# Usage: fractional_scale_test.sh KELBAST OUTPUT-DIRECTORY LISTINGS-FIXTURE
set -euo pipefail
kelbast=$1 out=$2 fixture=$3
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs kwin_wayland kscreen-doctor gdbus mutter gdctl gsettings
needs_python_modules PIL
# The buffers are read from the window's memory, which only root may do where the kernel lets a process
# trace no other than its own descendants (Yama). That is the machine's rule, not a missing tool: skipped.
scope=$(cat /proc/sys/kernel/yama/ptrace_scope 2>/dev/null || echo 0)
if [ "$(id -u)" -ne 0 ] && [ "$scope" -ge 1 ]; then
  echo "skipped: reading the window's buffers needs root where kernel.yama.ptrace_scope is $scope"
  exit 77
fi
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING
start_accessibility_bus
split_listings "$fixture"
# mutter reads its fractional scales' switch from GSettings: a settings file in the test's own home.
export GSETTINGS_BACKEND=keyfile
gsettings set org.gnome.mutter experimental-features "['scale-monitor-framebuffer']"

# The client area's size in device pixels on X11 at Xft.dpi 96 times each scale (RealWindow.EveryScreenScale).
declare -A x11_rule=([1]=782x448 [1.25]=1066x611 [1.5]=1350x774 [1.75]=1492x855 [2]=1777x1018)

# What the window last committed: ratio, buffer and shown sizes, as committed_buffer.py prints them.
committed() { "$here/committed_buffer.py" --pid "$pid" --log "$log"; }

# Starts Kelbast on the compositor of WAYLAND_DISPLAY with its protocol log, and waits for its window.
start_kelbast() {
  log=$work/kelbast-$1.log
  WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$kelbast" 2>"$log" >/dev/null &
  pid=$!
  pids+=("$pid")
  a11y extents Kelbast >/dev/null || fail "$1: no window: $(grep -v '^\[' "$log" | tail -n 5)"
}

# Searches, waits for the listings and a still window, and checks what it committed at SCALE. Sets `shot`
# to the buffer's picture.
search_and_check() {
  local name=$1 scale=$2 ratio bw bh sw sh count cw ch expected_w expected_h
  a11y action SearchBtn Press
  wait_for shows_listings || fail "$name: the boxes do not hold the listings"
  wait_for committed || fail "$name: nothing committed"
  wait_until_settled committed >/dev/null || fail "$name: the window never stops committing"
  shot=$out/fractional-$name.png
  read -r ratio bw bh sw sh count < <("$here/committed_buffer.py" --pid "$pid" --log "$log" --out "$shot") ||
    fail "$name: the committed buffer cannot be read"
  read -r _ _ cw ch < <(a11y extents Kelbast)
  awk -v r="$ratio" -v s="$scale" 'BEGIN { exit !(r - s < 0.01 && s - r < 0.01) }' ||
    fail "$name: the compositor asked for a scale of $ratio"
  # Shown at its size in device pixels: the buffer is the shown size times the scale, exactly.
  awk -v r="$ratio" -v bw="$bw" -v bh="$bh" -v sw="$sw" -v sh="$sh" \
    'BEGIN { exit !(sw * r == bw && sh * r == bh) }' ||
    fail "$name: a buffer of ${bw}x$bh shown at ${sw}x$sh logical pixels, which are $(awk -v r="$ratio" \
      -v w="$sw" -v h="$sh" 'BEGIN { print w * r "x" h * r }') device pixels: stretched"
  IFS=x read -r expected_w expected_h <<<"${x11_rule[$scale]}"
  awk -v r="$ratio" -v w="$cw" -v h="$ch" -v ew="$expected_w" -v eh="$expected_h" \
    'function abs(v) { return v < 0 ? -v : v } BEGIN { exit !(abs(w * r - ew) <= 2 * r && abs(h * r - eh) <= 2 * r) }' ||
    fail "$name: client area ${cw}x$ch, $(awk -v r="$ratio" -v w="$cw" -v h="$ch" 'BEGIN { print w * r "x" h * r }')" \
      "device pixels, where X11 at Xft.dpi 96 times $scale gives ${x11_rule[$scale]}"
  # The client area stands where the frame Qt draws itself leaves it: its borders alike on the left, right
  # and bottom, the title bar above.
  local side top
  side=$(awk -v r="$ratio" -v b="$bw" -v w="$cw" 'BEGIN { printf "%d", (b - w * r) / 2 + 0.5 }')
  top=$(awk -v r="$ratio" -v b="$bh" -v h="$ch" -v s="$side" 'BEGIN { printf "%d", b - h * r - s + 0.5 }')
  local image
  for image in "$shot" "${shot%.png}"-[0-9].png; do
    [ -e "$image" ] || continue
    timeout 60 "$here/window_check.py" --pid "$pid" --screenshot "$image" --scale "$ratio" \
      --device-origin "$side" "$top" >"$out/fractional-$name.txt" ||
      { cat "$out/fractional-$name.txt"; fail "$name: the window is not as it should be ($image)"; }
  done
  # The caret well down the listing, which scrolls the box there: what a change of scale is to keep.
  a11y caret 'Explanation and tested arrangements' 2000 >/dev/null
  before="$(a11y caret 'Explanation and tested arrangements') $(a11y top 'Explanation and tested arrangements')"
  echo "ok: $name: scale $ratio, buffer ${bw}x$bh shown at ${sw}x$sh ($count of that size), client ${cw}x$ch," \
    "X11 rule ${x11_rule[$scale]}, $(grep -c '^ok: .*frame line' "$out/fractional-$name.txt") frame lines whole"
}

# KWin's virtual output, large enough for the window at every scale, so that none is fitted smaller.
start_kwin() {
  socket=kelbast-kwin-$1
  kwin_wayland --virtual --no-lockscreen --output-count "${2:-1}" --width 2560 --height 1440 --socket "$socket" \
    >"$work/kwin-$1.log" 2>&1 &
  kwin=$!
  pids+=("$kwin")
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "KWin did not start: $(tail -n 5 "$work/kwin-$1.log")"
  export WAYLAND_DISPLAY=$socket
  kscreen-doctor "output.Virtual-0.scale.$1" >"$work/kscreen-$1.log" 2>&1 ||
    fail "kscreen-doctor could not set $1: $(cat "$work/kscreen-$1.log")"
}

# Once the window is to be at 125 % (the scale changed, or the window moved): laid out again for the new
# ratio, its controls where a window opened at 125 % has them, the caret and the first line shown in the
# box as they were, the listings whole, and its buffer whole device pixels. Needs the layout at 125 %.
laid_out_again() {
  local what=$1 after ratio bw bh sw sh
  wait_until_settled committed >/dev/null || fail "$what: the window never stops committing"
  same_layout() { a11y dump | grep -E '^ +(image|button|text)' | cmp -s - "$work/expected-layout.txt"; }
  wait_for same_layout || { a11y dump; fail "$what: not laid out as at 125 %"; }
  after="$(a11y caret 'Explanation and tested arrangements') $(a11y top 'Explanation and tested arrangements')"
  [ "$before" = "$after" ] || fail "$what: caret and first line shown $before before, $after after"
  shows_listings || fail "$what: the boxes lost their listings"
  read -r ratio bw bh sw sh _ < <(committed)
  awk -v r="$ratio" -v bw="$bw" -v bh="$bh" -v sw="$sw" -v sh="$sh" \
    'BEGIN { exit !(r == 1.25 && sw * r == bw && sh * r == bh) }' ||
    fail "$what: a buffer of ${bw}x$bh shown at ${sw}x$sh at a scale of $ratio"
  echo "ok: $what: laid out as at 125 %, caret and first line shown kept ($after), buffer ${bw}x$bh shown at" \
    "${sw}x$sh"
}

for scale in 1 1.25 1.5 1.75 2; do
  start_kwin "$scale"
  start_kelbast "kwin-$scale"
  search_and_check "kwin-$scale" "$scale"
  if [ "$scale" = 1.25 ]; then
    a11y dump | grep -E '^ +(image|button|text)' >"$work/expected-layout.txt"
  fi
  if [ "$scale" = 1.5 ]; then
    kscreen-doctor output.Virtual-0.scale.1.25 >/dev/null 2>&1 || fail "kscreen-doctor could not set 1.25"
    laid_out_again "from 150 to 125 % while open"
  fi
  end_processes "$pid" "$kwin"
  wait "$pid" "$kwin" 2>/dev/null || true
done

# The window moved by the compositor from an output at 150 % to one at 125 %, through a KWin script.
start_kwin moved 2
kscreen-doctor output.Virtual-1.scale.1.25 >/dev/null 2>&1 || fail "kscreen-doctor could not set 1.25"
kscreen-doctor output.Virtual-0.scale.1.5 >/dev/null 2>&1 || fail "kscreen-doctor could not set 1.5"
start_kelbast kwin-moved
search_and_check kwin-moved 1.5
cat >"$work/move.js" <<'SCRIPT'
for (const window of workspace.windowList()) {
  if (window.caption == "Kelbast") {
    const output = workspace.screens[1].geometry;
    const frame = window.frameGeometry;
    window.frameGeometry = {x: output.x + output.width - frame.width - 20, y: output.y + 20,
                            width: frame.width, height: frame.height};
  }
}
SCRIPT
move_window() {
  local script
  script=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.loadScript "$work/move.js" kelbast-move | tr -dc '0-9') &&
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$script" \
      --method org.kde.kwin.Script.run >/dev/null
}
move_window || fail "KWin did not run the script that moves the window"
laid_out_again "moved from an output at 150 % to one at 125 %"
end_processes "$pid" "$kwin"
wait "$pid" "$kwin" 2>/dev/null || true

# mutter's virtual monitor of 1920x1080 at a scale: at 200 % its 960x540 logical pixels are too few for the
# window, which mutter then maximises.
start_mutter() {
  socket=kelbast-mutter-$1
  mutter --headless --wayland --no-x11 --wayland-display "$socket" --virtual-monitor 1920x1080 \
    >"$work/mutter-$1.log" 2>&1 &
  mutter=$!
  pids+=("$mutter")
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || fail "mutter did not start: $(tail -n 5 "$work/mutter-$1.log")"
  export WAYLAND_DISPLAY=$socket
  wait_for gdctl show || fail "mutter's display configuration does not answer"
  gdctl set --logical-monitor --primary --monitor Meta-0 --scale "$1" >"$work/gdctl-$1.log" 2>&1 ||
    fail "gdctl could not set $1: $(cat "$work/gdctl-$1.log")"
}

for scale in 1.25 1.5; do
  start_mutter "$scale"
  start_kelbast "mutter-$scale"
  search_and_check "mutter-$scale" "$scale"
  end_processes "$pid" "$mutter"
  wait "$pid" "$mutter" 2>/dev/null || true
done

# Maximised, the window lays out as a resize does: the panel and the credit line reach across it, and the
# buffer is the whole output.
start_mutter 2
start_kelbast mutter-maximised
a11y action SearchBtn Press
wait_for shows_listings || fail "maximised: the boxes do not hold the listings"
maximised() { [ "$(committed | cut -d' ' -f2,3)" = "1920 1080" ]; }
wait_for maximised || fail "maximised: mutter did not maximise the window: $(committed)"
wait_until_settled committed >/dev/null || fail "maximised: the window never stops committing"
read -r _ _ cw ch < <(a11y extents Kelbast)
read -r _ _ pw _ < <(a11y extents Puzzle)
[ "$pw" = "$cw" ] || fail "maximised: the panel is $pw wide in a window $cw wide"
"$here/committed_buffer.py" --pid "$pid" --log "$log" --out "$out/fractional-mutter-maximised.png" >/dev/null ||
  fail "maximised: the committed buffer cannot be read"
echo "ok: maximised by mutter at 200 %: client ${cw}x$ch, the panel as wide, buffer 1920x1080"
end_processes "$pid" "$mutter"
wait "$pid" "$mutter" 2>/dev/null || true
