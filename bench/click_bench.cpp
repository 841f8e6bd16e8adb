// Measures one whole search click in a shown window: the handler, both boxes filled, and one repaint.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/form1.h"

namespace {

void BM_SearchClickAndRepaint(benchmark::State& state) {
  kelbast::TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  form.show();
  QApplication::processEvents();
  for (auto _ : state) {
    form.SearchBtn->click();
    form.repaint();  // paints the whole window at once, as the first frame after the click
  }
}
BENCHMARK(BM_SearchClickAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
