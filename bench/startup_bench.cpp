// Starts a program under X and measures the time to its window's first drawn frame and its peak
// resident memory, paired run by run with a minimal Qt window. Needs DISPLAY (script/bench-startup).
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

bool RunOnce(const char* program, Measure& measure) {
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
  char* argv[] = {const_cast<char*>(program), nullptr};
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: kelbast-startup-bench PROGRAM MINIMAL-PROGRAM [RUNS]\n", stderr);
    return 2;
  }
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 11;
  std::vector<double> timeRatios, memoryRatios, times, minimalTimes, peaks, minimalPeaks;
  Measure warm;
  RunOnce(argv[1], warm);  // fills the system's caches, so that the first pair is not the odd one out
  RunOnce(argv[2], warm);
  std::printf("%4s %12s %12s %12s %12s\n", "run", "frame ms", "minimal ms", "peak KiB", "minimal KiB");
  for (int run = 1; run <= runs; ++run) {
    Measure program, minimal;
    // Alternate which goes first, so that neither always starts on a quieter machine.
    const bool programFirst = run % 2 == 1;
    if (!RunOnce(programFirst ? argv[1] : argv[2], programFirst ? program : minimal) ||
        !RunOnce(programFirst ? argv[2] : argv[1], programFirst ? minimal : program)) {
      std::fprintf(stderr, "run %d failed\n", run);
      return 1;
    }
    std::printf("%4d %12.1f %12.1f %12ld %12ld\n", run, program.milliseconds, minimal.milliseconds, program.peakKiB,
                minimal.peakKiB);
    times.push_back(program.milliseconds);
    minimalTimes.push_back(minimal.milliseconds);
    peaks.push_back(static_cast<double>(program.peakKiB));
    minimalPeaks.push_back(static_cast<double>(minimal.peakKiB));
    timeRatios.push_back(program.milliseconds / minimal.milliseconds);
    memoryRatios.push_back(static_cast<double>(program.peakKiB) / static_cast<double>(minimal.peakKiB));
  }
  std::printf("median: first frame %.1f ms against %.1f ms, peak memory %.0f KiB against %.0f KiB\n", Median(times),
              Median(minimalTimes), Median(peaks), Median(minimalPeaks));
  std::printf("ratio (median of the pairs): start-up %.3f, peak memory %.3f\n", Median(timeRatios),
              Median(memoryRatios));
  return 0;
}
