#!/usr/bin/python3
"""Reads and drives a running Kelbast through its accessibility tree (AT-SPI), as a screen reader does.

Usage: a11y.py [--pid PID] [--wait SECONDS] COMMAND [ARGS]
  dump              every accessible object: role, name, extents (x y w h in desktop pixels)
  extents NAME      the extents of the object called NAME: x y w h
  text NAME         the whole text of the object called NAME
  action NAME [ACT] runs the object's action ACT (by default its first), as a screen reader's user would
  names NAME        the names of NAME's actions, one a line
  count NAME        the number of characters in NAME's text
  caret NAME [OFFSET]
                    the caret's offset in NAME's text; with OFFSET, the caret put there first
  top NAME          the offset of the character shown at the top left of NAME: how far it is scrolled
  calls NAME        every text call a screen reader makes, at offsets in the text and out of it (the least
                    int, -2, -1, 0, 1, the middle, the end and past it, the greatest int), each with a timeout
                    of --wait seconds and timed as the fastest of five tries: prints the slowest call's time
                    in ms and the call
  range NAME START END
                    the extents of the range [START, END) of NAME's text, with a timeout of --wait seconds:
                    prints the time in ms and the extents
  role ROLE         the words AT-SPI has for ROLE (push_button, panel, ...), which screen readers speak
  edit NAME CALL FILE
                    puts the text of FILE into NAME through its editable text, as an assistive tool may:
                    CALL is set (SetTextContents), insert (InsertText at the caret), pad (InsertText of
                    FILE's first character with FILE's length as its length, which Qt pads the text out
                    to) or paste (PasteText at the caret, from the clipboard; FILE is not read). Waits up
                    to --wait seconds for the call's reply; then the application must answer two more
                    calls within a second each. Prints the call's time, the text's length and the slower
                    answer's time, in ms
Objects are looked up by their accessible name within the application of PID (any Kelbast if not given).
Waits up to --wait seconds (default 10) for the application and the object to appear.
"""
import sys
import time

import pyatspi
from gi.repository import Atspi


def applications(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None:
            continue
        if pid is not None:
            if app.get_process_id() == pid:
                yield app
        elif app.name == "kelbast":
            yield app


def walk(node, depth=0):
    yield node, depth
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def find(pid, name, wait):
    deadline = time.monotonic() + wait
    while True:
        for app in applications(pid):
            for node, _ in walk(app):
                if node.name == name:
                    return node
        if time.monotonic() > deadline:
            sys.exit(f"a11y: no accessible object called {name!r}")
        time.sleep(0.1)


def answers_within(node, seconds):
    """Whether the application answers a small call within the time given, and how long it took."""
    pyatspi.setTimeout(int(seconds * 1000), int(seconds * 1000))
    started = time.monotonic()
    try:
        count = node.queryText().characterCount
    except Exception:  # a timeout, or the application is gone
        return None, time.monotonic() - started
    return count, time.monotonic() - started


def edit(node, call, path, wait):
    editable = node.queryEditableText()
    caret = node.queryText().caretOffset
    pyatspi.setTimeout(int(wait * 1000), int(wait * 1000))
    started = time.monotonic()
    try:
        if call == "set":
            with open(path, encoding="utf-8") as source:
                editable.setTextContents(source.read())
        elif call == "insert":
            with open(path, encoding="utf-8") as source:
                text = source.read()
            editable.insertText(caret, text, len(text))
        elif call == "pad":
            with open(path, encoding="utf-8") as source:
                text = source.read()
            editable.insertText(caret, text[:1], len(text))
        elif call == "paste":
            editable.pasteText(caret)
        else:
            sys.exit(__doc__)
    except Exception as error:  # a timeout is the finding, told below
        print(f"a11y: {call} got no reply in {wait} s: {error}", file=sys.stderr)
    took = time.monotonic() - started
    slowest, count = 0.0, None
    for _ in range(2):
        count, answer = answers_within(node, 1.0)
        slowest = max(slowest, answer)
        if count is None or answer > 1.0:
            sys.exit(f"a11y: no answer within a second after {call} (call took {took * 1000:.0f} ms)")
        time.sleep(0.2)
    print(f"{took * 1000:.0f} {count} {slowest * 1000:.0f}")


def calls(node, wait):
    """Every text call at every offset of a grid, each timed; the slowest."""
    pyatspi.setTimeout(int(wait * 1000), int(wait * 1000))
    text = node.queryText()
    length = text.characterCount
    offsets = sorted({-(2**31), -2, -1, 0, 1, length // 2, length - 1, length, length + 1, 2**31 - 1})
    boundaries = [
        pyatspi.TEXT_BOUNDARY_CHAR,
        pyatspi.TEXT_BOUNDARY_WORD_START,
        pyatspi.TEXT_BOUNDARY_WORD_END,
        pyatspi.TEXT_BOUNDARY_SENTENCE_START,
        pyatspi.TEXT_BOUNDARY_SENTENCE_END,
        pyatspi.TEXT_BOUNDARY_LINE_START,
        pyatspi.TEXT_BOUNDARY_LINE_END,
    ]
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    asked = []
    for offset in offsets:
        for boundary in boundaries:
            for name in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
                asked.append((f"{name}({offset}, {boundary})", lambda n=name, o=offset, b=boundary: getattr(text, n)(o, b)))
        asked.append((f"getCharacterExtents({offset})", lambda o=offset: text.getCharacterExtents(o, pyatspi.DESKTOP_COORDS)))
        asked.append((f"getCharacterAtOffset({offset})", lambda o=offset: text.getCharacterAtOffset(o)))
        asked.append((f"getText({offset}, -1)", lambda o=offset: text.getText(o, -1)))
        asked.append((f"getRangeExtents({offset}, {offset} + 10)",
                      lambda o=offset: text.getRangeExtents(o, min(o + 10, 2**31 - 1), pyatspi.DESKTOP_COORDS)))
    for x, y in ((box.x + 5, box.y + 5), (box.x + box.width // 2, box.y + box.height // 2), (-5, -5)):
        asked.append((f"getOffsetAtPoint({x}, {y})", lambda x=x, y=y: text.getOffsetAtPoint(x, y, pyatspi.DESKTOP_COORDS)))
    # Each call's time is the fastest of five tries: on a busy machine a pause of the program's, the bus's
    # or this one's falls on a try now and then, while a call that is slow in itself is slow every time.
    slowest, which = 0.0, ""
    for what, call in asked:
        took = None
        for _ in range(5):
            started = time.monotonic()
            try:
                call()
            except Exception as error:  # a timeout, or the application is gone
                sys.exit(f"a11y: {what} got no answer within {wait} s: {error}")
            took = min(took, time.monotonic() - started) if took is not None else time.monotonic() - started
        if took > slowest:
            slowest, which = took, what
    print(f"{slowest * 1000:.1f} {which} ({len(asked)} calls)")


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{box.x} {box.y} {box.width} {box.height}"


def main(argv):
    pid, wait = None, 10.0
    while argv and argv[0].startswith("--"):
        option, value, argv = argv[0], argv[1], argv[2:]
        if option == "--pid":
            pid = int(value)
        elif option == "--wait":
            wait = float(value)
        else:
            sys.exit(__doc__)
    if not argv:
        sys.exit(__doc__)
    command, args = argv[0], argv[1:]
    if command == "role" and len(args) == 1:
        # Asks no application: the words are the accessibility library's, and change with its release.
        print(Atspi.role_get_name(getattr(Atspi.Role, args[0].upper())))
    elif command == "dump":
        find(pid, args[0] if args else "Kelbast", wait)
        for app in applications(pid):
            for node, depth in walk(app):
                try:
                    box = extents(node)
                except NotImplementedError:
                    box = "-"
                print(f"{'  ' * depth}{node.getRoleName()}\t{node.name}\t{box}")
    elif command == "extents" and len(args) == 1:
        print(extents(find(pid, args[0], wait)))
    elif command == "text" and len(args) == 1:
        text = find(pid, args[0], wait).queryText()
        sys.stdout.write(text.getText(0, -1))
    elif command == "count" and len(args) == 1:
        print(find(pid, args[0], wait).queryText().characterCount)
    elif command == "caret" and len(args) in (1, 2):
        text = find(pid, args[0], wait).queryText()
        if len(args) == 2 and not text.setCaretOffset(int(args[1])):
            sys.exit(f"a11y: {args[0]!r} refused the caret at {args[1]}")
        print(text.caretOffset)
    elif command == "top" and len(args) == 1:
        node = find(pid, args[0], wait)
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(node.queryText().getOffsetAtPoint(box.x + 4, box.y + 4, pyatspi.DESKTOP_COORDS))
    elif command == "calls" and len(args) == 1:
        calls(find(pid, args[0], wait), wait)
    elif command == "range" and len(args) == 3:
        text = find(pid, args[0], wait).queryText()
        pyatspi.setTimeout(int(wait * 1000), int(wait * 1000))
        started = time.monotonic()
        x, y, width, height = text.getRangeExtents(int(args[1]), int(args[2]), pyatspi.DESKTOP_COORDS)
        print(f"{(time.monotonic() - started) * 1000:.0f} {x} {y} {width} {height}")
    elif command == "edit" and len(args) == 3:
        edit(find(pid, args[0], wait), args[1], args[2], wait)
    elif command == "names" and len(args) == 1:
        action = find(pid, args[0], wait).queryAction()
        for index in range(action.nActions):
            print(action.getName(index))
    elif command == "action" and len(args) in (1, 2):
        action = find(pid, args[0], wait).queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        wanted = args[1] if len(args) == 2 else (names[0] if names else None)
        if wanted not in names:
            sys.exit(f"a11y: {args[0]!r} has no action {wanted!r} (has {names})")
        if not action.doAction(names.index(wanted)):
            sys.exit(f"a11y: {args[0]!r} refused {wanted!r}")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
