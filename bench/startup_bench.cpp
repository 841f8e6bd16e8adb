// Starts a program under X and measures the time to its window's first drawn frame and its peak
// resident memory, paired run by run with a minimal Qt window. Needs DISPLAY (script/bench-startup).
// Usage: kelbast-startup-bench RUNS PROGRAM [ARGUMENT...] -- MINIMAL-PROGRAM [ARGUMENT...]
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
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Measure {
  double milliseconds = 0;  // from spawning to the first drawn frame
  long peakKiB = 0;         // the process's peak resident memory over its life
};

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the window to close as a window manager would, with WM_DELETE_WINDOW.
void RequestClose(xcb_connection_t* x, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(x, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(x);
}

using Command = std::vector<char*>;  // the program and its arguments, ending in a null pointer

bool RunOnce(const Command& command, Measure& measure) {
  const char* program = command.front();
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "cannot connect to the X server %s (%d)\n", std::getenv("DISPLAY"),
                 xcb_connection_has_error(x));
    return false;
  }
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    std::fputs("the X server has no DAMAGE extension\n", stderr);
    return false;
  }
  std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, command.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program);
    return false;
  }

  std::set<xcb_window_t> mapped;
  xcb_window_t drawn = XCB_WINDOW_NONE;
  while (drawn == XCB_WINDOW_NONE) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(x), &std::free);
    if (!event) return false;
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      // Watched from its creation, so that no drawing after it is mapped can slip past.
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(x);
    } else if (type == XCB_MAP_NOTIFY) {
      mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window);
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
      if (mapped.count(notify->drawable) != 0) drawn = notify->drawable;
    }
  }
  measure.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  RequestClose(x, drawn);
  int status = 0;
  rusage usage{};
  const bool ended = wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ended) std::fprintf(stderr, "%s did not end cleanly (status %d)\n", program, status);
  measure.peakKiB = usage.ru_maxrss;
  xcb_disconnect(x);
  return ended;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median, the middle half (quartiles) and the whole range of a set of ratios.
void PrintSpread(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const std::vector<double> lower(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 2));
  const std::vector<double> upper(values.begin() + static_cast<std::ptrdiff_t>((n + 1) / 2), values.end());
  std::printf("%-12s median %.3f, middle half %.3f-%.3f, range %.3f-%.3f\n", what, Median(values),
              lower.empty() ? values.front() : Median(lower), upper.empty() ? values.back() : Median(upper),
              values.front(), values.back());
}

}  // namespace

int main(int argc, char** argv) {
  Command program, minimal;
  Command* filling = &program;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0 && filling == &program) {
      filling = &minimal;
    } else {
      filling->push_back(argv[i]);
    }
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || program.empty() || minimal.empty()) {
    std::fputs("usage: kelbast-startup-bench RUNS PROGRAM [ARGUMENT...] -- MINIMAL-PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  program.push_back(nullptr);
  minimal.push_back(nullptr);
  std::vector<double> timeRatios, memoryRatios, times, minimalTimes, peaks, minimalPeaks;
  Measure warm;
  RunOnce(program, warm);  // fills the system's caches, so that the first pair is not the odd one out
  RunOnce(minimal, warm);
  std::printf("%4s %12s %12s %12s %12s\n", "run", "frame ms", "minimal ms", "peak KiB", "minimal KiB");
  for (int run = 1; run <= runs; ++run) {
    Measure measured, floor;
    // Alternate which goes first, so that neither always starts on a quieter machine.
    const bool programFirst = run % 2 == 1;
    if (!RunOnce(programFirst ? program : minimal, programFirst ? measured : floor) ||
        !RunOnce(programFirst ? minimal : program, programFirst ? floor : measured)) {
      std::fprintf(stderr, "run %d failed\n", run);
      return 1;
    }
    std::printf("%4d %12.1f %12.1f %12ld %12ld\n", run, measured.milliseconds, floor.milliseconds, measured.peakKiB,
                floor.peakKiB);
    times.push_back(measured.milliseconds);
    minimalTimes.push_back(floor.milliseconds);
    peaks.push_back(static_cast<double>(measured.peakKiB));
    minimalPeaks.push_back(static_cast<double>(floor.peakKiB));
    timeRatios.push_back(measured.milliseconds / floor.milliseconds);
    memoryRatios.push_back(static_cast<double>(measured.peakKiB) / static_cast<double>(floor.peakKiB));
  }
  std::printf("%d pairs; median first frame %.1f ms against %.1f ms, peak memory %.0f KiB against %.0f KiB\n", runs,
              Median(times), Median(minimalTimes), Median(peaks), Median(minimalPeaks));
  PrintSpread("start-up", timeRatios);
  PrintSpread("peak memory", memoryRatios);
  return 0;
}
