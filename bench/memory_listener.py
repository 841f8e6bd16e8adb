#!/usr/bin/python3
"""A screen reader's event listener on the accessibility bus, for script/bench-memory: takes every event
a screen reader listens for, reading the text each text change brings, until it is ended (SIGTERM); then
prints how many events it took and how many of them were searches: a new text in the solutions box.

Usage: memory_listener.py READY-FILE (written once the listener is registered)
"""
import signal
import sys

import pyatspi


def main(argv):
    counts = {"events": 0, "searches": 0}

    def listener(event):
        counts["events"] += 1
        if event.type.startswith("object:text-changed:insert"):
            # What a screen reader reads of each change: the text that came in, and where.
            if event.source is not None and event.source.name == "Solutions" and event.detail1 == 0:
                counts["searches"] += 1

    def end(*_):
        pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(listener, "object:text-changed", "object:children-changed",
                                           "object:state-changed", "object:property-change", "object:announcement",
                                           "object:text-caret-moved", "object:visible-data-changed", "window")
    signal.signal(signal.SIGTERM, end)
    with open(argv[1], "w", encoding="ascii") as ready:
        ready.write("ready\n")
    pyatspi.Registry.start()
    print(f"{counts['events']} {counts['searches']}", flush=True)


if __name__ == "__main__":
    main(sys.argv)
