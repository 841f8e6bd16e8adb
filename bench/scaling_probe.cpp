// Prints "NUMERATOR DENOMINATOR", Kelbast's factor on this display, for the benchmarks' plain window's sizes.
#include <cstdio>

#include "forms/application.h"
#include "ui/app_info.h"
#include "ui/form1.h"

int main() {
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  // The window itself, built as it opens, never shown.
  const kelbast::TForm1 form;
  const screen::ScreenMetrics& metrics = form.Metrics();
  std::printf("%d %d\n", metrics.scaling.numerator, metrics.scaling.denominator);
  return 0;
}
