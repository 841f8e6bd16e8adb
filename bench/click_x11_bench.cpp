// Measures the search click in a real window under X, round by round beside the plain Qt window.
// Each round starts both afresh and clicks three times (a first click, then two warm ones), each timed from
// the button's release (XTest) to the frames that cover both boxes' text (DAMAGE). Needs DISPLAY.
// Usage: kelbast-click-x11-bench ROUNDS NUMERATOR DENOMINATOR PROGRAM [ARGUMENT...] -- MINIMAL [ARGUMENT...]
#include <xcb/xtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/window_layout.h"
#include "bench/x11_run.h"
#include "ui/form1_definition.h"

namespace {

constexpr int kClicks = 3;
constexpr int kQuietMilliseconds = 150;  // no frame for this long: the window has finished drawing

using Clicks = std::array<double, kClicks>;

// Which pixels of the window frames have covered since the release.
class Coverage {
 public:
  Coverage(int width, int height) : width_(width), height_(height), drawn_(std::size_t(width) * height, false) {}

  void Add(int x, int y, int width, int height) {
    for (int row = std::max(0, y); row < std::min(height_, y + height); ++row) {
      for (int column = std::max(0, x); column < std::min(width_, x + width); ++column) {
        drawn_[std::size_t(row) * width_ + column] = true;
      }
    }
  }
  bool Covers(const bench::Box& box) const {
    for (int row = box.y; row < box.y + box.height; ++row) {
      for (int column = box.x; column < box.x + box.width; ++column) {
        if (row < 0 || row >= height_ || column < 0 || column >= width_) return false;
        if (!drawn_[std::size_t(row) * width_ + column]) return false;
      }
    }
    return true;
  }

 private:
  int width_;
  int height_;
  std::vector<bool> drawn_;
};

// A box's text, the middle of its inside: clear of its frame and its scroll bar, which need no redrawing
// when a listing replaces the same listing.
bench::Box TextOf(const bench::Box& box) {
  const int dx = std::max(4, box.width / 10);
  const int dy = std::max(4, box.height / 10);
  return {box.x + dx, box.y + dy, box.width - 2 * dx, box.height - 2 * dy};
}

void FakeInput(const bench::XConnection& x, std::uint8_t type, std::uint8_t detail, int rootX = 0, int rootY = 0) {
  xcb_test_fake_input(x.get(), type, detail, XCB_CURRENT_TIME, x.Root(), static_cast<std::int16_t>(rootX),
                      static_cast<std::int16_t>(rootY), 0);
  xcb_flush(x.get());
}

bool RunOnce(const bench::Command& command, const bench::Factor& factor, Clicks& clicks) {
  const bench::XConnection x;
  bench::Started started;
  if (!bench::StartAndWaitForFrame(x, command, started)) return false;
  x.WaitUntilQuiet(kQuietMilliseconds * 2);

  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(x.get(), xcb_translate_coordinates(x.get(), started.window, x.Root(), 0, 0),
                                      nullptr),
      &std::free);
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), started.window), nullptr), &std::free);
  if (!origin || !geometry) return false;
  const forms::FormDefinition& form = kelbast::Form1Definition();
  const bench::Box button = bench::Place(form, factor, "SearchBtn");
  const bench::Box memo1 = TextOf(bench::Place(form, factor, "Memo1"));
  const bench::Box memo2 = TextOf(bench::Place(form, factor, "Memo2"));
  const xcb_damage_damage_t damage = xcb_generate_id(x.get());
  xcb_damage_create(x.get(), damage, started.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  FakeInput(x, XCB_MOTION_NOTIFY, 0, origin->dst_x + button.x + button.width / 2,
            origin->dst_y + button.y + button.height / 2);
  x.WaitUntilQuiet(kQuietMilliseconds);

  for (double& milliseconds : clicks) {
    FakeInput(x, XCB_BUTTON_PRESS, 1);
    x.WaitUntilQuiet(kQuietMilliseconds);
    Coverage coverage(geometry->width, geometry->height);
    const auto release = bench::Clock::now();
    FakeInput(x, XCB_BUTTON_RELEASE, 1);
    while (!coverage.Covers(memo1) || !coverage.Covers(memo2)) {
      const bench::Event event = x.Next(5000);
      if (!event) {
        std::fprintf(stderr, "%s drew no listings after a click\n", command.front());
        return false;
      }
      const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
      if (x.IsDamage(*event) && notify->damage == damage) {
        coverage.Add(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
      }
    }
    milliseconds = bench::MillisecondsSince(release);
    x.WaitUntilQuiet(kQuietMilliseconds);
  }
  long peakKiB = 0;
  return bench::CloseAndReap(x, command, started, peakKiB);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Command program, minimal;
  const int rounds = argc > 3 ? std::atoi(argv[1]) : 0;
  const bench::Factor factor{argc > 3 ? std::atoi(argv[2]) : 0, argc > 3 ? std::atoi(argv[3]) : 0};
  if (rounds < 1 || factor.numerator < 1 || factor.denominator < 1 ||
      !bench::TwoCommands(argc, argv, 4, program, minimal)) {
    std::fputs(
        "usage: kelbast-click-x11-bench ROUNDS NUMERATOR DENOMINATOR PROGRAM [ARGUMENT...] -- MINIMAL "
        "[ARGUMENT...]\n",
        stderr);
    return 2;
  }
  std::vector<double> first, minimalFirst, warm, minimalWarm, firstRatios, warmRatios;
  std::printf("%5s %24s %24s\n", "round", "click ms: first, warm", "minimal: first, warm");
  for (int round = 1; round <= rounds; ++round) {
    Clicks measured{}, floor{};
    // Alternate which goes first, so that neither always runs on a quieter machine.
    const bool programFirst = round % 2 == 1;
    if (!RunOnce(programFirst ? program : minimal, factor, programFirst ? measured : floor) ||
        !RunOnce(programFirst ? minimal : program, factor, programFirst ? floor : measured)) {
      std::fprintf(stderr, "round %d failed\n", round);
      return 1;
    }
    std::printf("%5d %8.2f %7.2f %7.2f %8.2f %7.2f %7.2f\n", round, measured[0], measured[1], measured[2], floor[0],
                floor[1], floor[2]);
    first.push_back(measured[0]);
    minimalFirst.push_back(floor[0]);
    firstRatios.push_back(measured[0] / floor[0]);
    for (int click = 1; click < kClicks; ++click) {
      warm.push_back(measured[click]);
      minimalWarm.push_back(floor[click]);
      warmRatios.push_back(measured[click] / floor[click]);
    }
  }
  std::printf("%d rounds; median first click %.2f ms against %.2f ms, warm click %.2f ms against %.2f ms\n", rounds,
              bench::Median(first), bench::Median(minimalFirst), bench::Median(warm), bench::Median(minimalWarm));
  bench::PrintSpread("first click", firstRatios);
  bench::PrintSpread("warm click", warmRatios);
  return 0;
}
