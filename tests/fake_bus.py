#!/usr/bin/python3
"""A D-Bus bus that is broken in one of the ways a desktop's bus can be, for start-up tests.

Usage: fake_bus.py MODE SOCKET-PATH [LOG]
  silent     takes every connection and answers nothing, not even the authentication
  no-reply   goes through the authentication as a bus does (EXTERNAL, unix fds, BEGIN), then reads every
             message it is sent and answers none, not even Hello
Listens on SOCKET-PATH until it is ended. With LOG, writes a line there as each client connects ("open")
and hangs up ("close"), with the time in milliseconds on the system's monotonic clock.
"""
import os
import selectors
import socket
import sys
import time

GUID = b"0123456789abcdef0123456789abcdef"


def answer(line):
    """The bus's answer to one line of the client's authentication, or None once it has begun."""
    words = line.split()
    if not words:
        return b"ERROR\r\n"
    command = words[0]
    if command == b"AUTH":
        if len(words) == 1:
            return b"REJECTED EXTERNAL\r\n"
        if words[1] != b"EXTERNAL":
            return b"REJECTED EXTERNAL\r\n"
        return b"OK " + GUID + b"\r\n" if len(words) > 2 else b"DATA\r\n"
    if command == b"DATA":
        return b"OK " + GUID + b"\r\n"
    if command == b"NEGOTIATE_UNIX_FD":
        return b"AGREE_UNIX_FD\r\n"
    if command == b"BEGIN":
        return None
    return b"ERROR\r\n"


def serve(mode, path, log):
    def note(what):
        if log is not None:
            log.write(f"{what} {time.monotonic() * 1000:.0f}\n")
            log.flush()

    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    selector = selectors.DefaultSelector()
    selector.register(server, selectors.EVENT_READ)
    # Per connection: the bytes of an unfinished line, and whether the messages have begun.
    state = {}
    while True:
        for key, _ in selector.select():
            if key.fileobj is server:
                client = server.accept()[0]
                note("open")
                selector.register(client, selectors.EVENT_READ)
                state[client] = [b"", False, True]  # pending, begun, credentials byte still to come
                continue
            client = key.fileobj
            try:
                data = client.recv(65536)
            except ConnectionError:
                data = b""
            if not data:
                note("close")
                selector.unregister(client)
                client.close()
                del state[client]
                continue
            pending, begun, first = state[client]
            if begun or mode == "silent":
                continue  # every message read, none answered
            if first:
                data, first = data[1:], False
            pending += data
            while not begun and b"\r\n" in pending:
                line, pending = pending.split(b"\r\n", 1)
                reply = answer(line)
                if reply is None:
                    begun = True
                else:
                    try:
                        client.sendall(reply)
                    except ConnectionError:
                        break
            state[client] = [pending, begun, first]


def main(argv):
    if len(argv) not in (2, 3) or argv[0] not in ("silent", "no-reply"):
        sys.exit(__doc__)
    log = open(argv[2], "a", encoding="ascii") if len(argv) == 3 else None
    try:
        serve(argv[0], argv[1], log)
    finally:
        if os.path.exists(argv[1]):
            os.unlink(argv[1])
        if log is not None:
            log.close()


if __name__ == "__main__":
    main(sys.argv[1:])
