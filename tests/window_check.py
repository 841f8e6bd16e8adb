#!/usr/bin/python3
"""Checks a screenshot of the running window against what its accessibility tree says of it.

Usage: window_check.py --pid PID --screenshot PNG [--origin X Y --scale N [--device-origin X Y]] [--wraps-only]
                       [--design] [--dark]
                       [--picture JPEG] [--window ID (--screen W H | --work-area X Y W H)]
  --origin, --scale: where the window's client area stands in the screenshot, in the compositor's logical
    pixels, and the screenshot's device pixels to one of those (Wayland, where extents are the window's own);
    a scale may be fractional, and then --origin may be given in device pixels instead (--device-origin)
  every box: four frame lines, each one widget pixel (SCALE device pixels) wide and whole, exactly on the
    box's extents, the field right inside them, each standing out at 3:1 against the face or the box's
    inside; the credit line's text at 4.5:1 on its face. At a fractional scale each line is the whole
    device pixels a widget pixel holds (2 at 2.25, 1 at 1.5), of one width on all four sides of both
    boxes, its outer edge within a device pixel of where the box's extents fall
  every box: each line of its text laid out as one line (nothing wraps)
  --wraps-only: only that nothing wraps
  --design: the controls stand on their design rectangles at 120 ppi, to the pixel
  --dark: the window is drawn on a dark palette
  --picture: the picture is drawn 1:1 at its place, pixel for pixel as the JPEG decodes
  --screen: the whole window, frame included, is inside a screen of that size, at 275,144 where it fits
  --work-area: the same inside that part of the screen, where the desktop's panels leave room, and every
    control inside it too
Prints one line per finding and exits 1 if any check fails.
"""
import subprocess
import sys

import pyatspi
from PIL import Image, ImageChops

BOXES = ("Explanation and tested arrangements", "Solutions")
# The design rectangles at 120 ppi, relative to the client area: an oracle apart from the program.
DESIGN = {
    "Puzzle": (0, 0, 1066, 588),
    "Puzzle card": (32, 16, 391, 319),
    "SearchBtn": (480, 24, 115, 25),
    "Explanation and tested arrangements": (480, 72, 385, 449),
    "Solutions": (896, 72, 129, 313),
}
CLIENT = (1066, 611)
CREDIT_HEIGHT = 23

failures = []


def check(ok, message):
    print(("ok: " if ok else "FAIL: ") + message)
    if not ok:
        failures.append(message)


def objects(pid):
    found = {}
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node.name and node.name not in found:
                found[node.name] = node
            stack.extend(child for child in node if child is not None)
    return found


# Where extents are counted from and how many device pixels make one of theirs: on X11 the desktop's
# own pixels; on Wayland a client knows only its own surface, so the test says where the compositor put it.
ORIGIN, SCALE, DEVICE_ORIGIN = (0, 0), 1, (0, 0)


def exact_extents(node):
    """In device pixels, fractional where the scale is."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (DEVICE_ORIGIN[0] + (ORIGIN[0] + box.x) * SCALE, DEVICE_ORIGIN[1] + (ORIGIN[1] + box.y) * SCALE,
            box.width * SCALE, box.height * SCALE)


def extents(node):
    return tuple(round(value) for value in exact_extents(node))


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two colours as the Web Content Accessibility Guidelines define it."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def check_frame(image, name, rect):
    """Each side a line of one colour, one widget pixel wide, which is SCALE device pixels (the frame is
    the band between the box's edge and its inside), standing out at 3:1 against the face around the box
    or the box's inside, with no trace of it either side, and nothing between it and the field: right inside
    the line, the field's own colour, or on the right a scroll bar."""
    x, y, w, h = rect
    far_x, far_y = x + w - SCALE, y + h - SCALE
    pixel = image.getpixel
    # Each side: its points along the line's outer edge, and the step inward.
    sides = {
        "top": ([(i, y) for i in range(x + SCALE, far_x)], (0, 1)),
        "bottom": ([(i, y + h - 1) for i in range(x + SCALE, far_x)], (0, -1)),
        "left": ([(x, j) for j in range(y + SCALE, far_y)], (1, 0)),
        "right": ([(x + w - 1, j) for j in range(y + SCALE, far_y)], (-1, 0)),
    }
    # The field is the colour most of the box shows; a text may cover any one pixel of it.
    face = pixel((x - 3, y - 3))
    within = max(image.crop((x, y, x + w, y + h)).getcolors(w * h), key=lambda counted: counted[0])[1]
    for side, (points, (dx, dy)) in sides.items():
        band = [(px + k * dx, py + k * dy) for px, py in points for k in range(SCALE)]
        colours = {pixel(p) for p in band}
        line = next(iter(colours))
        outside = {pixel((px - dx, py - dy)) for px, py in points}
        inside = [pixel((px + SCALE * dx, py + SCALE * dy)) for px, py in points]
        whole = len(colours) == 1 and max(contrast(line, face), contrast(line, within)) >= 3
        sharp = line not in outside and inside.count(line) < len(inside) / 2
        # Nothing of the face between the line and the field: right inside the line its colour shows only
        # in a few of the grey pixels of a text that touches the line, never as a strip.
        touching = face == within or inside.count(face) <= 20 * SCALE
        check(whole and sharp and touching,
              f"{name}: {side} frame line {SCALE} device pixels wide, whole and sharp, the field right inside it"
              f" at {points[0]} ({sorted(colours)[:3]}; inside {sorted(set(inside))[:3]})")


def check_fractional_frame(image, name, rect, widths):
    """At a fractional scale: each side a line of one colour and of the whole device pixels a widget pixel
    holds, its outer edge within a device pixel of the box's extents, standing out at 3:1 against the face
    around the box or the box's inside, with something else right outside it and the field right inside
    it; every side's width is added to `widths`."""
    x, y, w, h = rect
    expected = max(1, int(SCALE + 1e-6))
    pixel = image.getpixel
    left, top, right, bottom = round(x), round(y), round(x + w) - 1, round(y + h) - 1
    face = pixel((left - 4, top - 4))
    within = max(image.crop((left, top, right, bottom)).getcolors(int(w * h) + 1), key=lambda counted: counted[0])[1]
    margin = 3 + expected
    sides = {
        "top": ([(i, top) for i in range(left + margin, right - margin)], (0, 1)),
        "bottom": ([(i, bottom) for i in range(left + margin, right - margin)], (0, -1)),
        "left": ([(left, j) for j in range(top + margin, bottom - margin)], (1, 0)),
        "right": ([(right, j) for j in range(top + margin, bottom - margin)], (-1, 0)),
    }
    for side, (points, (dx, dy)) in sides.items():
        runs, colours, sharp = [], set(), True
        for px, py in points:
            # The line's outer edge: the first pixel from a device pixel outside that is not the face.
            start = next((k for k in (-1, 0, 1) if pixel((px + k * dx, py + k * dy)) != face), None)
            if start is None:
                runs.append(0)
                continue
            line = pixel((px + start * dx, py + start * dy))
            run = 0
            while run < 6 and pixel((px + (start + run) * dx, py + (start + run) * dy)) == line:
                run += 1
            runs.append(run)
            colours.add(line)
            sharp = sharp and pixel((px + (start - 1) * dx, py + (start - 1) * dy)) != line
        # A text that touches the line may have a grey pixel of the line's colour right inside it.
        others = sum(1 for run in runs if run != expected)
        line = next(iter(colours)) if len(colours) == 1 else None
        whole = line is not None and others <= len(runs) // 50 and \
            max(contrast(line, face), contrast(line, within)) >= 3
        widths.add(max(set(runs), key=runs.count))
        check(whole and sharp,
              f"{name}: {side} frame line {expected} device pixels wide at a scale of {SCALE:g}, whole and sharp"
              f" ({others} of {len(runs)} points otherwise, {sorted(colours)[:3]})")


def wrapped_blocks(node):
    """The lines of the text whose first and last characters stand on different rows of the box."""
    text = node.queryText()
    blocks = text.getText(0, -1).split("\n")
    wrapped, offset = [], 0
    for block in blocks:
        if len(block) > 1:
            first = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
            last = text.getCharacterExtents(offset + len(block) - 1, pyatspi.DESKTOP_COORDS)
            if first[1] != last[1]:
                wrapped.append(block)
        offset += len(block) + 1
    return blocks, wrapped


def window_frame(pid_window):
    info = subprocess.run(["xwininfo", "-id", pid_window], capture_output=True, text=True, check=True).stdout
    values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    w, h = int(values["Width"]), int(values["Height"])
    prop = subprocess.run(["xprop", "-id", pid_window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    left = right = top = bottom = 0
    if "=" in prop:
        left, right, top, bottom = (int(v) for v in prop.split("=")[1].split(","))
    return x - left, y - top, w + left + right, h + top + bottom


def main(argv):
    options = {"--design": False, "--wraps-only": False, "--dark": False}
    i = 0
    while i < len(argv):
        if argv[i] in ("--design", "--wraps-only", "--dark"):
            options[argv[i]] = True
            i += 1
        elif argv[i] == "--screen":
            options["--work-area"] = (0, 0, int(argv[i + 1]), int(argv[i + 2]))
            i += 3
        elif argv[i] == "--work-area":
            options["--work-area"] = tuple(int(value) for value in argv[i + 1:i + 5])
            i += 5
        elif argv[i] in ("--origin", "--device-origin"):
            options[argv[i]] = (int(argv[i + 1]), int(argv[i + 2]))
            i += 3
        else:
            options[argv[i]] = argv[i + 1]
            i += 2
    global ORIGIN, SCALE, DEVICE_ORIGIN
    ORIGIN, SCALE = options.get("--origin", (0, 0)), float(options.get("--scale", 1))
    DEVICE_ORIGIN = options.get("--device-origin", (0, 0))
    fractional = SCALE != int(SCALE)
    if not fractional:
        SCALE = int(SCALE)
    pid = int(options["--pid"])
    image = Image.open(options["--screenshot"]).convert("RGB")
    found = objects(pid)
    window = extents(found["Kelbast"])

    widths = set()
    for name in BOXES:
        if not options["--wraps-only"] and fractional:
            check_fractional_frame(image, name, exact_extents(found[name]), widths)
        elif not options["--wraps-only"]:
            check_frame(image, name, extents(found[name]))
        blocks, wrapped = wrapped_blocks(found[name])
        check(blocks != [""] and not wrapped, f"{name}: none of {len(blocks)} lines wraps {wrapped[:2]}")

    if fractional and not options["--wraps-only"]:
        check(len(widths) == 1, f"every frame line of both boxes is {sorted(widths)} device pixels wide")
    if options["--wraps-only"]:
        return 1 if failures else 0
    # The credit line's text reads against the face it is drawn on, whatever the palette.
    credit = next(node for node in found.values() if node.getRoleName() == "link")
    x, y, w, h = extents(credit)
    face = image.getpixel((x + 2, y + 2))
    text = max((image.getpixel((i, j)) for i in range(x, x + w) for j in range(y, y + h)),
               key=lambda colour: contrast(colour, face))
    check(contrast(text, face) >= 4.5, f"credit line {text} on {face}: contrast {contrast(text, face):.2f}")
    if options["--dark"]:
        check(luminance(face) < 0.2, f"the face {face} is that of a dark palette")
    if options["--design"]:
        check(window[2:] == CLIENT, f"client area {window[2]}x{window[3]}")
        for name, expected in DESIGN.items():
            x, y, w, h = extents(found[name])
            got = (x - window[0], y - window[1], w, h)
            check(got == expected, f"{name} at {got}, designed {expected}")
        credit = next(node for node in found.values() if node.getRoleName() == "link")
        x, y, w, h = extents(credit)
        got, expected = (x - window[0], y - window[1], w, h), (0, 588, 1066, CREDIT_HEIGHT)
        check(got == expected, f"credit line at {got}, designed {expected}")
        # The panel's lower bevel is its own last row, 587, just above the credit line.
        px, py = window[0] + 500, window[1] + 587
        check(image.getpixel((px, py)) != image.getpixel((px, py - 2)), f"panel's lower bevel on row 587")

    if "--picture" in options:
        x, y, w, h = extents(found["Puzzle card"])
        picture = Image.open(options["--picture"]).convert("RGB")
        check((w, h) == picture.size, f"picture drawn at {w}x{h}, decoded {picture.size[0]}x{picture.size[1]}")
        shown = image.crop((x, y, x + picture.size[0], y + picture.size[1]))
        worst = max(high for _, high in ImageChops.difference(shown, picture).getextrema())
        check(worst <= 2, f"picture drawn 1:1 (largest difference {worst})")

    if "--work-area" in options:
        ax, ay, aw, ah = options["--work-area"]

        def inside(x, y, w, h):
            return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah

        window_id = options["--window"]
        fx, fy, fw, fh = window_frame(window_id)
        check(inside(fx, fy, fw, fh), f"window with frame at {fx},{fy} {fw}x{fh} inside {aw}x{ah} at {ax},{ay}")
        # Where it fits there, the frame's corner stands at the designed position itself.
        expected = tuple(start if extent >= length else min(max(designed, start), start + length - extent)
                         for designed, start, length, extent in ((275, ax, aw, fw), (144, ay, ah, fh)))
        check((fx, fy) == expected, f"window's corner at {fx},{fy}, expected {expected[0]},{expected[1]}")
        for name, node in sorted(found.items()):
            if node.getRoleName() in ("frame", "application", "filler"):
                continue
            try:
                x, y, w, h = extents(node)
            except NotImplementedError:  # nothing on the screen, such as the search's notification
                continue
            if w > 0 and h > 0:
                check(inside(x, y, w, h), f"{name} at {x},{y} {w}x{h} inside the work area")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
