// Runs widget benchmarks under Qt's offscreen platform with the program's own start-up steps.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "forms/application.h"
#include "ui/app_info.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
