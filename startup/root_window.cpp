// The root window's AT_SPI_BUS property, read with libxcb on a connection of its own.
#include "startup/root_window.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace startup {
namespace {

// An address longer than this is no bus's.
constexpr std::uint32_t kLongestAddress = 64 * 1024;

}  // namespace

std::optional<std::string> RootWindowAccessibilityBus(const char* display) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(display, &screenNumber);
  std::optional<std::string> address;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The screens can only be walked one by one; the rem test stops the walk at the end of the
    // list.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    static constexpr char kName[] = "AT_SPI_BUS";
    // The 1 asks for the atom only if it already exists, so the lookup creates nothing on the
    // server and yields XCB_ATOM_NONE for an unknown name.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (screens.rem > 0 && atom != nullptr && atom->atom != XCB_ATOM_NONE) {
      // The length is counted in four-byte units: 65536 / 4 asks for 16384 of them, and a longer
      // value is cut there.
      xcb_get_property_reply_t* property = xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, screens.data->root, atom->atom, XCB_ATOM_STRING, 0, kLongestAddress / 4),
          nullptr);
      // A property that is not set still gets a reply, with format 0 and no type, so a non-null
      // reply alone proves nothing.
      if (property != nullptr && property->format == 8 && property->type == XCB_ATOM_STRING) {
        // The value has no terminating null, so its length must be passed along.
        address.emplace(static_cast<const char*>(xcb_get_property_value(property)),
                        static_cast<std::size_t>(xcb_get_property_value_length(property)));
      }
      std::free(property);
    }
    std::free(atom);
  }
  // xcb_connect returns an object even on failure, so this runs on both paths.
  xcb_disconnect(connection);
  return address;
}

}  // namespace startup
