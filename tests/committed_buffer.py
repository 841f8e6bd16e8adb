#!/usr/bin/python3
"""Reads the picture a Wayland client last committed for its window, from the client's shared memory.

Usage: committed_buffer.py --pid PID --log LOG [--out PNG]
  LOG is the client's own protocol log (libwayland's, WAYLAND_DEBUG=client, on its standard error). It
  tells which buffer the window's surface last committed, its size, stride, format and offset in its
  shared-memory pool, the size the compositor is to show it at (wp_viewport) and the scale the compositor
  asked for (wp_fractional_scale_v1, in 120ths). Prints one line:
    RATIO BUFFER_W BUFFER_H SHOWN_W SHOWN_H CANDIDATES
  With --out, writes the buffer's pixels: the memory of each of the client's pools of that buffer's pool's
  size (Qt keeps one pool a buffer and draws into two or three in turn; the log names a pool by its file
  descriptor, which the client has closed by then, and the memory alone cannot tell which pool it was), one
  PNG each, PNG with -N before its extension where there is more than one; exits 1 where none can be read.
The pixels are read as the compositor reads them, from the pool's memory (/proc/PID/mem, which needs the
right to trace the process: the same user where the kernel does not restrict tracing to parents, or root).
"""
import re
import sys

from PIL import Image

ID = r"[#@](\d+)"
PATTERNS = {
    "pool": re.compile(r"-> wl_shm" + ID + r"\.create_pool\(new id wl_shm_pool" + ID + r", fd \d+, (\d+)\)"),
    "buffer": re.compile(r"-> wl_shm_pool" + ID + r"\.create_buffer\(new id wl_buffer" + ID +
                         r", (\d+), (\d+), (\d+), (\d+), (\d+)\)"),
    "toplevel": re.compile(r"-> xdg_wm_base" + ID + r"\.get_xdg_surface\(new id xdg_surface" + ID +
                           r", wl_surface" + ID + r"\)"),
    "viewport": re.compile(r"-> wp_viewporter" + ID + r"\.get_viewport\(new id wp_viewport" + ID +
                           r", wl_surface" + ID + r"\)"),
    "fractional": re.compile(r"-> wp_fractional_scale_manager_v1" + ID +
                             r"\.get_fractional_scale\(new id wp_fractional_scale_v1" + ID +
                             r", wl_surface" + ID + r"\)"),
    "destination": re.compile(r"-> wp_viewport" + ID + r"\.set_destination\((-?\d+), (-?\d+)\)"),
    "scale": re.compile(r" wp_fractional_scale_v1" + ID + r"\.preferred_scale\((\d+)\)"),
    "attach": re.compile(r"-> wl_surface" + ID + r"\.attach\(wl_buffer" + ID + r", "),
    "commit": re.compile(r"-> wl_surface" + ID + r"\.commit\(\)"),
}


def last_commit(log):
    """What the window's surface showed at its last commit that attached a buffer."""
    pools, buffers, viewports, fractionals = {}, {}, {}, {}
    surface, attached, shown, ratio, committed = None, {}, {}, {}, None
    with open(log, errors="replace") as lines:
        for line in lines:
            for kind, pattern in PATTERNS.items():
                found = pattern.search(line)
                if found:
                    break
            else:
                continue
            g = [int(value) for value in found.groups()]
            if kind == "pool":
                pools[g[1]] = g[2]
            elif kind == "buffer":
                buffers[g[1]] = {"pool_size": pools.get(g[0]), "offset": g[2], "width": g[3], "height": g[4],
                                 "stride": g[5], "format": g[6]}
            elif kind == "toplevel":
                surface = g[2]
            elif kind == "viewport":
                viewports[g[1]] = g[2]
            elif kind == "fractional":
                fractionals[g[1]] = g[2]
            elif kind == "destination" and g[0] in viewports:
                shown[viewports[g[0]]] = (g[1], g[2])
            elif kind == "scale" and g[0] in fractionals:
                ratio[fractionals[g[0]]] = g[1] / 120
            elif kind == "attach":
                attached[g[0]] = buffers.get(g[1])
            elif kind == "commit" and g[0] == surface and attached.get(surface) is not None:
                buffer = attached[surface]
                committed = dict(buffer, ratio=ratio.get(surface, 1.0),
                                 shown=shown.get(surface, (buffer["width"], buffer["height"])))
    return committed


def pool_memory(pid, size):
    """The contents of every shared-memory pool of the process that is `size` bytes, page-rounded."""
    page = 4096
    length = (size + page - 1) // page * page
    regions = []
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) >= 6 and fields[5].startswith("/memfd:wayland-shm"):
                start, end = (int(value, 16) for value in fields[0].split("-"))
                if end - start == length:
                    regions.append(start)
    contents = []
    with open(f"/proc/{pid}/mem", "rb") as memory:
        for start in regions:
            memory.seek(start)
            contents.append(memory.read(size))
    return contents


def main(argv):
    options = dict(zip(argv[::2], argv[1::2]))
    buffer = last_commit(options["--log"])
    if buffer is None:
        print("no buffer committed", file=sys.stderr)
        return 1
    pools = pool_memory(int(options["--pid"]), buffer["pool_size"]) if "--out" in options else []
    print(f"{buffer['ratio']:g} {buffer['width']} {buffer['height']} {buffer['shown'][0]} {buffer['shown'][1]}"
          f" {len(pools)}")
    if "--out" not in options:
        return 0
    if not pools or buffer["format"] not in (0, 1):  # ARGB8888 and XRGB8888, four bytes a pixel
        print("the committed buffer's memory cannot be read", file=sys.stderr)
        return 1
    out = options["--out"]
    for index, memory in enumerate(pools):
        image = Image.frombuffer("RGB", (buffer["width"], buffer["height"]),
                                 memory[buffer["offset"]:], "raw", "BGRX", buffer["stride"], 1)
        name = out if len(pools) == 1 else re.sub(r"(\.png)$", rf"-{index}\1", out)
        image.save(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
