#!/usr/bin/env bash
# A thousand random keys and clicks from a fixed seed on the real window under Xvfb, starting with an
# empty clipboard: afterwards the program is alive, and one search fills both boxes exactly.
# Usage: monkey_test.sh KELBAST LISTINGS-FIXTURE [SEED]
set -euo pipefail
kelbast=$1 fixture=$2 seed=${3:-20261222}
here=$(dirname "$0")
# shellcheck source=../script/lib/xsession.sh
source "$here/../script/lib/xsession.sh"
needs /usr/bin/python3
start_x_session
start_accessibility_bus
split_listings "$fixture"

# A stand-in for the desktop's opener, first on PATH, that records what it was asked to open.
mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
printf '%s %s\n' "\$#" "\$*" >>"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"

PATH="$work/opener:$PATH" "$kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "no window: $(cat "$work/kelbast.log")"
read -r x y w h < <(a11y extents Kelbast)

# The script of keys and clicks, the same for every run of one seed; clicks stay inside the client
# area, where no window manager's button can close the window.
/usr/bin/python3 - "$seed" "$x" "$y" "$w" "$h" >"$work/monkey.xdo" <<'PY'
import random, sys
seed, x, y, w, h = (int(v) for v in sys.argv[1:])
rng = random.Random(seed)
keys = [chr(c) for c in range(ord("a"), ord("z") + 1)] + [
    "Return", "KP_Enter", "Tab", "shift+Tab", "BackSpace", "Delete", "ctrl+a", "ctrl+z", "ctrl+shift+z",
    "ctrl+x", "ctrl+c", "ctrl+v", "shift+Insert", "Next", "Escape", "Menu"]
for _ in range(1000):
    if rng.random() < 0.1:
        button = rng.choice([1, 1, 2, 3])
        print(f"mousemove --sync {x + rng.randrange(w)} {y + rng.randrange(h)}")
        print(f"click {button}")
    else:
        print(f"key --clearmodifiers {rng.choice(keys)}")
PY
timeout 240 xdotool "$work/monkey.xdo" || fail "xdotool could not play the script"
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(tail -n 30 "$work/kelbast.log")"

# Whatever menu is open closes; the program still answers, and a search shows exactly the listings.
xdotool key Escape key Escape
a11y action SearchBtn Press || fail "the button no longer answers"
wait_for shows_listings || fail "a search after the monkey did not fill both boxes exactly"
if [ -s "$work/opened" ]; then
  grep -qvxF "1 $KELBAST_HOME_URL" "$work/opened" && fail "the opener got: $(sort -u "$work/opened")"
fi
close_and_expect_success "$window" "$pid" monkey "$work/kelbast.log"
echo "ok: 1000 keys and clicks (seed $seed), $(wc -l <"$work/opened" 2>/dev/null || echo 0) pages opened"
