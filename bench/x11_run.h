// What the real-window benchmarks share: starting a program under X, its first frame, its close, paired statistics.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;
using Command = std::vector<char*>;  // the program and its arguments, ending in a null pointer

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Splits "PROGRAM [ARGUMENT...] -- OTHER-PROGRAM [ARGUMENT...]" from argv[first] on.
inline bool TwoCommands(int argc, char** argv, int first, Command& one, Command& other) {
  Command* filling = &one;
  for (int i = first; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0 && filling == &one) {
      filling = &other;
    } else {
      filling->push_back(argv[i]);
    }
  }
  if (one.empty() || other.empty()) return false;
  one.push_back(nullptr);
  other.push_back(nullptr);
  return true;
}

// A connection that watches the root window's children and can read damage.
class XConnection {
 public:
  XConnection() : x_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(x_)) {
      std::fprintf(stderr, "cannot connect to the X server %s\n", std::getenv("DISPLAY"));
      std::exit(1);
    }
    damage_ = xcb_get_extension_data(x_, &xcb_damage_id);
    if (damage_ == nullptr || !damage_->present) {
      std::fputs("the X server has no DAMAGE extension\n", stderr);
      std::exit(1);
    }
    std::free(xcb_damage_query_version_reply(x_, xcb_damage_query_version(x_, 1, 1), nullptr));
    root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x_);
  }
  ~XConnection() { xcb_disconnect(x_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  xcb_connection_t* get() const { return x_; }
  xcb_window_t Root() const { return root_; }
  bool IsDamage(const xcb_generic_event_t& event) const {
    return (event.response_type & 0x7f) == damage_->first_event + XCB_DAMAGE_NOTIFY;
  }

  // The next event, or none once `milliseconds` have passed without one.
  Event Next(int milliseconds) const {
    Event event(xcb_poll_for_event(x_), &std::free);
    if (event) return event;
    pollfd descriptor{xcb_get_file_descriptor(x_), POLLIN, 0};
    if (poll(&descriptor, 1, milliseconds) <= 0) return {nullptr, &std::free};
    return {xcb_poll_for_event(x_), &std::free};
  }

  // Reads events until none has come for `milliseconds`: the program has finished drawing.
  void WaitUntilQuiet(int milliseconds) const {
    while (Next(milliseconds)) {
    }
  }

  xcb_atom_t Atom(const char* name) const {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

 private:
  xcb_connection_t* x_;
  const xcb_query_extension_reply_t* damage_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};

struct Started {
  pid_t pid = 0;
  xcb_window_t window = XCB_WINDOW_NONE;  // the mapped window that was drawn first
  double milliseconds = 0;                // from spawning to that first drawn frame
};

// Starts a program and waits for the first frame drawn in a window of it that is on the screen.
inline bool StartAndWaitForFrame(const XConnection& x, const Command& command, Started& started) {
  const auto start = Clock::now();
  if (posix_spawn(&started.pid, command.front(), nullptr, nullptr, command.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", command.front());
    return false;
  }
  std::set<xcb_window_t> mapped;
  while (started.window == XCB_WINDOW_NONE) {
    Event event(xcb_wait_for_event(x.get()), &std::free);
    if (!event) return false;
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      // Watched from its creation, so that no drawing after it is mapped can slip past.
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      xcb_damage_create(x.get(), xcb_generate_id(x.get()), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(x.get());
    } else if (type == XCB_MAP_NOTIFY) {
      mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window);
    } else if (x.IsDamage(*event)) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      if (mapped.count(notify->drawable) != 0) started.window = notify->drawable;
    }
  }
  started.milliseconds = MillisecondsSince(start);
  return true;
}

// Asks the window to close as a window manager would, with WM_DELETE_WINDOW, and waits for the program
// to end; returns whether it ended cleanly, and its peak resident memory over its life.
inline bool CloseAndReap(const XConnection& x, const Command& command, const Started& started, long& peakKiB) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = started.window;
  event.type = x.Atom("WM_PROTOCOLS");
  event.data.data32[0] = x.Atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x.get(), 0, started.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(x.get());
  int status = 0;
  rusage usage{};
  const bool ended =
      wait4(started.pid, &status, 0, &usage) == started.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ended) std::fprintf(stderr, "%s did not end cleanly (status %d)\n", command.front(), status);
  peakKiB = usage.ru_maxrss;
  return ended;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median, the middle half (quartiles) and the whole range of a set of ratios.
inline void PrintSpread(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const std::vector<double> lower(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 2));
  const std::vector<double> upper(values.begin() + static_cast<std::ptrdiff_t>((n + 1) / 2), values.end());
  std::printf("%-12s median %.3f, middle half %.3f-%.3f, range %.3f-%.3f (%zu pairs)\n", what, Median(values),
              lower.empty() ? values.front() : Median(lower), upper.empty() ? values.back() : Median(upper),
              values.front(), values.back(), n);
}

}  // namespace bench
