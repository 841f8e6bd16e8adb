// Times a program's start under X to its first drawn frame, with its peak memory, beside a minimal Qt window.
// Usage: kelbast-startup-bench RUNS PROGRAM [ARGUMENT...] -- MINIMAL-PROGRAM [ARGUMENT...]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/x11_run.h"

namespace {

struct Measure {
  double milliseconds = 0;  // from spawning to the first drawn frame
  long peakKiB = 0;         // the process's peak resident memory over its life
};

bool RunOnce(const bench::Command& command, Measure& measure) {
  const bench::XConnection x;
  bench::Started started;
  if (!bench::StartAndWaitForFrame(x, command, started)) return false;
  measure.milliseconds = started.milliseconds;
  return bench::CloseAndReap(x, command, started, measure.peakKiB);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Command program, minimal;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || !bench::TwoCommands(argc, argv, 2, program, minimal)) {
    std::fputs("usage: kelbast-startup-bench RUNS PROGRAM [ARGUMENT...] -- MINIMAL-PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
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
  std::printf("median: first frame %.1f ms against %.1f ms, peak memory %.0f KiB against %.0f KiB\n",
              bench::Median(times), bench::Median(minimalTimes), bench::Median(peaks), bench::Median(minimalPeaks));
  bench::PrintSpread("start-up", timeRatios);
  bench::PrintSpread("peak memory", memoryRatios);
  return 0;
}
