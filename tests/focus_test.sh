#!/usr/bin/env bash
# The focus as a sighted keyboard user sees it: the real window under Xvfb on a light, two dark and a
# high-contrast palette, gone round with Tab and photographed at each stop; focus_check.py measures each
# control's ring against its look without the focus. Each of these palettes leaves room for margin past the
# guidelines' 3:1 and 4.5:1: the ring must stand out at 3.5:1, and the focused credit line read at 5:1.
# Usage: focus_test.sh KELBAST SCREENSHOT-TOOL OUTPUT-DIRECTORY [--report-only]
set -euo pipefail
kelbast=$1 screenshot=$2 out=$3 report=${4:-}
here=$(dirname "$0")
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
# The dark palettes are qt6ct's; the screenshots are read with the Python Imaging Library.
needs /usr/share/qt6ct/colors/darker.conf
needs_python_modules PIL
start_x_session
start_accessibility_bus
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_ENABLE_HIGHDPI_SCALING

# qt6ct's "darker" colour scheme, and a high-contrast one of its kind: white on black, yellow links.
scheme() {
  mkdir -p "$work/$1/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$2" >"$work/$1/qt6ct/qt6ct.conf"
}
scheme dark /usr/share/qt6ct/colors/darker.conf
high="#ffffffff, #ff000000, #ffffffff, #ff000000, #ff000000, #ff000000, #ffffffff, #ffffffff, #ffffffff, #ff000000"
high="$high, #ff000000, #ff000000, #ff1aebff, #ff000000, #ffffff00, #ffffff00, #ff000000, #ff000000, #ff000000"
high="$high, #ffffffff, #80ffffff"
printf '[ColorScheme]\nactive_colors=%s\ninactive_colors=%s\ndisabled_colors=%s\n' "$high" "$high" "$high" \
  >"$work/high-contrast.conf"
scheme high-contrast "$work/high-contrast.conf"

# Runs the program on a palette, by its name, in place of the calling (background) shell.
start() {
  case $1 in
    light) exec "$kelbast" ;;
    qt6ct-dark) exec env XDG_CONFIG_HOME="$work/dark" QT_QPA_PLATFORMTHEME=qt6ct "$kelbast" ;;
    gtk-dark) exec env GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3 "$kelbast" ;;
    high-contrast) exec env XDG_CONFIG_HOME="$work/high-contrast" QT_QPA_PLATFORMTHEME=qt6ct "$kelbast" ;;
  esac
}

# A digest of the window's pixels, `region` (x y width height on the screen).
window_digest() {
  # shellcheck disable=SC2086 # the region's four numbers
  "$screenshot" "$work/digest.png" --digest $region
}
# Presses Tab and saves a screenshot at FILE once the window has drawn what the key did: its pixels have
# changed from before the key, and two looks in a row find them the same.
tab_and_shoot() {
  local before previous="" current
  before=$(window_digest)
  xdotool key --window "$window" Tab
  for _ in $(seq 100); do
    current=$(window_digest)
    if [ "$current" != "$before" ] && [ "$current" = "$previous" ]; then
      "$screenshot" "$1"
      return 0
    fi
    previous=$current
    sleep 0.1
  done
  return 1
}

# The tab order, from the control after SearchBtn round to SearchBtn, as focus_check.py names them.
stops=("Explanation and tested arrangements" Solutions link SearchBtn)
failed=0
for dpi in 120 96; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  for palette in light qt6ct-dark gtk-dark high-contrast; do
    name="$palette-$dpi"
    start "$palette" >"$work/$name.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    window=$(find_window) || fail "$name: no window: $(cat "$work/$name.log")"
    wait_for a11y extents SearchBtn || fail "$name: no accessible window"
    # The window in place and drawn before the first key.
    region=$(wait_until_settled client_geometry "$window") || fail "$name: the window does not settle"
    wait_until_settled window_digest >/dev/null || fail "$name: the window's picture does not settle"
    for i in "${!stops[@]}"; do
      tab_and_shoot "$out/focus-$name-$i.png" || fail "$name: the window did not draw the focus's move to ${stops[$i]}"
    done
    for i in "${!stops[@]}"; do
      text=()
      [ "${stops[$i]}" != link ] || text=(--text)
      timeout 60 "$here/focus_check.py" --pid "$pid" --focused "$out/focus-$name-$i.png" \
        --unfocused "$out/focus-$name-$(((i + 1) % ${#stops[@]})).png" --control "${stops[$i]}" "${text[@]}" \
        --ring-contrast 3.5 --text-contrast 5 \
        ${report:+--report-only} | sed "s/^/$name: /" || failed=1
    done
    close_and_expect_success "$window" "$pid" "$name" "$work/$name.log"
  done
done
[ "$failed" = 0 ] || fail "a focus indicator falls short (screenshots: $out/focus-*.png)"
