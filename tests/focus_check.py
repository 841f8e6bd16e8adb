#!/usr/bin/python3
"""Measures a control's focus indicator from two screenshots of the running window, one with the focus on
the control and one with it elsewhere, as the accessibility guidelines ask: the focused look differs from
the unfocused one by a ring at least two pixels wide that stands out at 3:1 against the unfocused look of
the same pixels and against the colours beside it.

Usage: focus_check.py --pid PID --unfocused PNG --focused PNG --control NAME [--text] [--report-only]
                      [--ring-contrast R] [--text-contrast T]
  NAME: an accessible name, or "link" for the credit line
  --text: the ring marks the control's text, not the whole control
  --report-only: prints the measure and does not fail (for a look before a change)
  --ring-contrast, --text-contrast: what the ring and the text on it must reach, past the guidelines'
    3:1 and 4.5:1 (the defaults)
The ring is looked for on each rectangle around the marked one, from 6 pixels inside it to 12 outside
(around a text, from 1 pixel outside its own box: inside it the text stands over the indicator in both
looks, and its letters' pixels, which change too, would be counted with the indicator's): each side's
median contrast between its focused and unfocused pixels, the least of the four sides, is that rectangle's
strength. Prints one line and exits 1 where the indicator falls short.
"""
import statistics
import sys

import pyatspi
from PIL import Image

# The shared measures come from the window check beside this script, which leaves no compiled copy in
# the source tree.
sys.dont_write_bytecode = True
from window_check import contrast, objects  # noqa: E402


def perimeter(rect, d):
    """The four sides of `rect` grown by `d` pixels on every side, each a list of points."""
    x, y, w, h = rect
    left, top, right, bottom = x - d, y - d, x + w - 1 + d, y + h - 1 + d
    return [
        [(i, top) for i in range(left, right + 1)],
        [(i, bottom) for i in range(left, right + 1)],
        [(left, j) for j in range(top, bottom + 1)],
        [(right, j) for j in range(top, bottom + 1)],
    ]


def text_box(image, rect):
    """The smallest rectangle that holds every pixel of `rect` unlike its face (its top-left corner)."""
    x, y, w, h = rect
    face = image.getpixel((x + 1, y + 1))
    points = [(i, j) for i in range(x, x + w) for j in range(y, y + h) if image.getpixel((i, j)) != face]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def main(argv):
    options, i = {"--text": False, "--report-only": False, "--ring-contrast": "3", "--text-contrast": "4.5"}, 0
    while i < len(argv):
        if argv[i] in ("--text", "--report-only"):
            options[argv[i]] = True
            i += 1
        else:
            options[argv[i]] = argv[i + 1]
            i += 2
    ring_contrast, text_contrast = float(options["--ring-contrast"]), float(options["--text-contrast"])
    unfocused = Image.open(options["--unfocused"]).convert("RGB")
    focused = Image.open(options["--focused"]).convert("RGB")
    found = objects(int(options["--pid"]))
    name = options["--control"]
    node = next(n for n in found.values() if n.getRoleName() == "link") if name == "link" else found[name]
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    control = (box.x, box.y, box.width, box.height)
    marked = text_box(unfocused, control) if options["--text"] else control
    # A text's indicator lies within its control: only the control's pixels count there.
    left, top = (control[0], control[1]) if options["--text"] else (0, 0)
    right, bottom = (control[0] + control[2], control[1] + control[3]) if options["--text"] else focused.size

    def inside(p):
        return left <= p[0] < right and top <= p[1] < bottom

    def sides(d):
        return [points for points in ([p for p in side if inside(p)] for side in perimeter(marked, d)) if points]

    def strength(d):
        found = sides(d)
        if not found:
            return 0, 0
        medians = [statistics.median(contrast(focused.getpixel(p), unfocused.getpixel(p)) for p in side)
                   for side in found]
        least = min(contrast(focused.getpixel(p), unfocused.getpixel(p)) for side in found for p in side)
        return min(medians), least

    offsets = [d for d in range(1 if options["--text"] else -6, 13) if min(marked[2], marked[3]) + 2 * d > 2]
    strengths = {d: strength(d) for d in offsets}
    # The outermost run of rectangles next to each other, each standing out at 3:1 on every side.
    best, run = [], []
    for d in offsets:
        run = run + [d] if strengths[d][0] >= 3 else []
        if run:
            best = run
    if not best:
        d = max(offsets, key=lambda d: strengths[d][0])
        print(f"{name}: no ring; the strongest change is {strengths[d][0]:.2f}:1 at {d} pixels out")
        return 0 if options["--report-only"] else 1
    first, last = best[0], best[-1]
    colour = statistics.mode(focused.getpixel(p) for side in sides(last) for p in side)
    # Beside it, on each side: what lies just past where that side of it ends, outward, and for a ring
    # around a control inward too; the text a text's indicator lies behind must read on it as text does.
    def side_colour(k, d):
        found = [p for p in perimeter(marked, d)[k] if inside(p)]
        return statistics.median(contrast(colour, focused.getpixel(p)) for p in found) if found else None

    beside = []
    for k in range(4):
        for start, step in ((last, 1),) if options["--text"] else ((last, 1), (first, -1)):
            d = start
            while (c := side_colour(k, d + step)) is not None and c < 3 and abs(d) < 40:
                d += step
            if c is not None:
                beside.append(c)
    against_unfocused = min(strengths[d][0] for d in best)
    every_pixel = min(strengths[d][1] for d in best)
    ok = len(best) >= 2 and against_unfocused >= ring_contrast and min(beside) >= ring_contrast
    extra = ""
    if options["--text"]:
        x, y, w, h = marked
        text = max(contrast(colour, focused.getpixel((i, j))) for i in range(x, x + w) for j in range(y, y + h))
        ok = ok and text >= text_contrast
        extra = f", its text {text:.2f}:1 on it"
    print(f"{'ok' if ok else 'FAIL'}: {name}: a ring {len(best)} pixels wide from {first} to {last} pixels out, "
          f"{colour}: {against_unfocused:.2f}:1 against the unfocused look (its least pixel {every_pixel:.2f}:1), "
          f"{min(beside):.2f}:1 against the colours beside it{extra}")
    return 0 if ok or options["--report-only"] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
