// Prints the factor Kelbast scales its design by on this display, fitted to the screen where it must be,
// as "NUMERATOR DENOMINATOR", so that the benchmarks' plain window can take Kelbast's sizes without
// measuring fonts or the screen in the runs that are timed.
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
