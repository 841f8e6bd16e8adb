// Prints the factor Kelbast scales its design by on this display, as "NUMERATOR DENOMINATOR", so that the
// benchmarks' plain window can take Kelbast's sizes without measuring fonts in the runs that are timed.
#include <QGuiApplication>

#include <cstdio>

#include "forms/application.h"
#include "forms/form.h"
#include "ui/app_info.h"
#include "ui/form1_definition.h"

int main() {
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  // Measured as the window measures the screen it opens on.
  const screen::ScreenMetrics metrics =
      forms::MeasureScreen(kelbast::Form1Definition(), QGuiApplication::primaryScreen());
  std::printf("%d %d\n", metrics.scaling.numerator, metrics.scaling.denominator);
  return 0;
}
