// Asking the X server and the window manager, on Qt's own connection to the display.
#include "screen/x11_desktop.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace screen {
namespace {

// Reads the panels' struts and the window frame's size over Qt's xcb connection. A request returns
// a cookie at once, and its reply is collected later by that cookie; replies are malloc'ed by xcb
// and the caller's to free, which ReplyPtr does. Both public functions take the connection, intern
// their atoms, read a list from the root window and then ask about single windows. Neither reads
// events, which would take them from Qt.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Null without an application or on a platform other than X11. The connection stays Qt's, so
// callers must not close it.
xcb_connection_t* Connection() {
  if (qGuiApp == nullptr) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* connection, const std::array<const char*, N>& names) {
  std::array<xcb_intern_atom_cookie_t, N> cookies{};
  // All requests go out before the first reply is awaited, so N names cost about one round trip
  // instead of N.
  for (std::size_t i = 0; i < N; ++i) {
    // The 0 has the server create an atom that does not exist yet, so a name nobody has used is no
    // failure.
    cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
  }
  std::array<xcb_atom_t, N> atoms{};
  for (std::size_t i = 0; i < N; ++i) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return atoms;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, std::uint32_t length) {
  // The length counts 32-bit units, not bytes: 4096 reads up to 4096 windows or atoms. The first 0
  // leaves the property in place after reading.
  return xcb_get_property(connection, 0, window, property, type, 0, length);
}

// A property's 32-bit values, none where it is unset or of another type.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie, xcb_atom_t type) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (reply == nullptr || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // xcb gives the length in bytes, so 48 bytes make 12 values. They are copied, as the reply is
  // freed on return.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Capped at 1048576 before the conversion, so that 0xFFFFFFFF cannot turn negative and sums with
// screen sizes cannot overflow.
int Int(std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, 1u << 20)); }

// The screen the display's name chooses (":0.1" is the second), as Qt's own connection opened it.
const xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
  int number = 0;
  char* host = nullptr;
  int display = 0;
  // A null name makes xcb read DISPLAY. It returns 0 on failure, and host is allocated only on
  // success.
  if (xcb_parse_display(nullptr, &host, &display, &number) != 0) std::free(host);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Stopping at the last screen keeps the iterator valid: number 5 on a display with two screens
  // gives the second.
  for (int i = 0; i < number && screens.rem > 1; ++i) xcb_screen_next(&screens);
  return screens.data;
}

}  // namespace

std::vector<Strut> DesktopStruts() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return {};
  const auto [clientList, partial, whole] =
      Atoms<3>(connection, {"_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"});
  const xcb_screen_t* screen = DefaultScreen(connection);
  // Empty where no window manager keeps the list, and then no struts are found.
  const std::vector<std::uint32_t> clients =
      Values(connection, AskProperty(connection, screen->root, clientList, XCB_ATOM_WINDOW, 4096), XCB_ATOM_WINDOW);
  // Every client's properties asked before any answer is read: one round trip for all.
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
  cookies.reserve(clients.size());
  for (const std::uint32_t client : clients) {
    cookies.emplace_back(AskProperty(connection, client, partial, XCB_ATOM_CARDINAL, 12),
                         AskProperty(connection, client, whole, XCB_ATOM_CARDINAL, 4));
  }
  const QSize size(screen->width_in_pixels, screen->height_in_pixels);
  std::vector<Strut> struts;
  for (const auto& [partialCookie, wholeCookie] : cookies) {
    const std::vector<std::uint32_t> p = Values(connection, partialCookie, XCB_ATOM_CARDINAL);
    // Read even where the partial form will do, so that no reply stays queued in the connection.
    const std::vector<std::uint32_t> w = Values(connection, wholeCookie, XCB_ATOM_CARDINAL);
    // The partial form wins where a window sets both. Its values come in the order of Strut's
    // fields; a window with neither property adds nothing.
    if (p.size() == 12) {
      struts.push_back({Int(p[0]), Int(p[1]), Int(p[2]), Int(p[3]), Int(p[4]), Int(p[5]), Int(p[6]), Int(p[7]),
                        Int(p[8]), Int(p[9]), Int(p[10]), Int(p[11])});
    } else if (w.size() == 4) {
      struts.push_back(WholeEdgeStrut(Int(w[0]), Int(w[1]), Int(w[2]), Int(w[3]), size));
    }
  }
  return struts;
}

std::optional<QMargins> RequestFrameExtents(std::chrono::milliseconds wait) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return std::nullopt;
  const auto [supported, request, extents, type, normal] =
      Atoms<5>(connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_WINDOW_TYPE_NORMAL"});
  const xcb_screen_t* screen = DefaultScreen(connection);
  const std::vector<std::uint32_t> offered =
      Values(connection, AskProperty(connection, screen->root, supported, XCB_ATOM_ATOM, 4096), XCB_ATOM_ATOM);
  // No list of supported hints is taken as no window manager, so the frame is known to be zero
  // wide.
  if (offered.empty()) return QMargins();
  // A window manager that does not offer the request would leave the loop below waiting in vain.
  if (std::find(offered.begin(), offered.end(), request) == offered.end()) return std::nullopt;

  // A window made only to ask about: making the program's own now would have Qt place it by its client area.
  const xcb_window_t window = xcb_generate_id(connection);
  // It is never mapped, so it does not appear on screen.
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  // Set before the request, so that the window manager can judge the window by its type.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &normal);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  // Sent to the root window with the substructure masks, which is how a window manager receives
  // requests from clients; message.window names the window meant.
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The answer is a property, read until it is there: the connection's events are Qt's to read.
  std::optional<QMargins> frame;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const std::vector<std::uint32_t> sides =
        Values(connection, AskProperty(connection, window, extents, XCB_ATOM_CARDINAL, 4), XCB_ATOM_CARDINAL);
    if (sides.size() == 4) {
      // The property runs left, right, top, bottom but QMargins takes left, top, right, bottom, so
      // the middle two swap: 1, 2, 30, 4 becomes left 1, top 30, right 2, bottom 4.
      frame = QMargins(Int(sides[0]), Int(sides[2]), Int(sides[1]), Int(sides[3]));
      break;
    }
    // Checked after the read, so even a wait of zero looks once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Reached with or without an answer; Qt's connection lives on, so the window would otherwise
  // stay on the server.
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  return frame;
}

}  // namespace screen
