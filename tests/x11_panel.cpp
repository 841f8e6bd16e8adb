// A desktop panel for the real-window tests: a dock window that reserves a strip along one screen edge.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Needs a round trip to the server for each name. The 0 (only_if_exists) makes the server create
// an atom it does not know yet, so XCB_ATOM_NONE comes back only when the request failed. The
// reply is the caller's to free, and free takes null.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Takes a whole decimal number from 0 to 100000 and leaves `value` untouched otherwise: "30"
// passes, while "30px" stops at 'p' and "" at its own start, so both fail. A number too long for
// strtol comes back as LONG_MAX or LONG_MIN, which the range refuses.
bool Number(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < 0 || parsed > 100000) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool top = argc >= 3 && std::strcmp(argv[1], "top") == 0;
  const bool bottom = argc >= 3 && std::strcmp(argv[1], "bottom") == 0;
  int thickness = 0;
  int first = 0;
  int last = -1;
  // The order matters: argv[2] is read only once top or bottom has shown that argc is at least 3,
  // and argv[3] and argv[4] only when argc is 5. Thickness 0 is refused because X does not create
  // windows without height.
  const bool usage = (!top && !bottom) || (argc != 3 && argc != 5) || !Number(argv[2], thickness) || thickness == 0 ||
                     (argc == 5 && (!Number(argv[3], first) || !Number(argv[4], last)));
  if (usage || (argc == 5 && last < first)) {
    std::fputs("usage: kelbast-x11-panel top|bottom THICKNESS [FIRST-X LAST-X]\n", stderr);
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect does not return null on failure; the error has to be asked for.
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("kelbast-x11-panel: no X display\n", stderr);
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // Both ends of the span are inclusive: on a screen 1920 wide, last is 1919 and the window's
  // width 1919 - 0 + 1 = 1920.
  if (argc == 3) last = screen->width_in_pixels - 1;
  const int y = top ? 0 : screen->height_in_pixels - thickness;

  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t values[] = {screen->black_pixel};
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(first),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(last - first + 1),
                    static_cast<std::uint16_t>(thickness), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL, values);
  const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                      32, 1, &dock);
  // left, right, top, bottom, then the start and end of each edge's reserved span.
  std::uint32_t strut[12] = {};
  // For "bottom 30 100 499" this sets strut[3] = 30, strut[10] = 100 and strut[11] = 499; the
  // zeros left elsewhere reserve nothing at the other edges.
  strut[top ? 2 : 3] = static_cast<std::uint32_t>(thickness);
  strut[top ? 8 : 10] = static_cast<std::uint32_t>(first);
  strut[top ? 9 : 11] = static_cast<std::uint32_t>(last);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                      32, 4, strut);
  // Placed where it asks to be, as a panel is, not where the window manager would put a new window.
  const std::uint32_t userPositionAndSize = 1 | 2;
  const std::uint32_t hints[18] = {userPositionAndSize, static_cast<std::uint32_t>(first),
                                   static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(last - first + 1),
                                   static_cast<std::uint32_t>(thickness)};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, hints);
  const std::string name = "Kelbast test panel";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(name.size()), name.data());
  // Mapped only after its properties are set, so a window manager finds the type, strut and
  // position when it first handles the window.
  xcb_map_window(connection, window);
  xcb_flush(connection);
  std::printf("0x%x\n", window);
  // Into a pipe stdout is fully buffered, and the loop below blocks, so without this a reader
  // would wait for the id.
  std::fflush(stdout);
  // Stays until it is ended or its display goes away.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  xcb_disconnect(connection);
  return 0;
}
