// Measures what a person's worst input costs the narrow solutions box: pastes and keys at its limit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "ui/form1.h"

namespace {

// `characters` either as one line with no break, or as lines of 79 characters.
QString Text(qsizetype characters, bool lines) {
  QString text(characters, QLatin1Char('x'));
  for (qsizetype i = 79; lines && i < characters; i += 80) text[i] = QLatin1Char('\n');
  return text;
}

void Paste(forms::TMemo* memo, const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  QGuiApplication::clipboard()->setMimeData(data);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  memo->repaint();
}

// Pastes into the emptied box, which takes as much as its limit of it.
void BM_PasteIntoSolutionsBox(benchmark::State& state) {
  kelbast::TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  form.show();
  QApplication::processEvents();
  const QString text = Text(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    form.Memo2->clear();
    Paste(form.Memo2, text);
  }
  state.counters["characters"] = form.Memo2->document()->characterCount() - 1;
}
BENCHMARK(BM_PasteIntoSolutionsBox)
    ->ArgsProduct({{forms::kMaxLength, 10 << 20}, {0, 1}})
    ->ArgNames({"pasted", "lines"})
    ->Unit(benchmark::kMillisecond);

// One key typed into a box holding one unbroken line just short of the limit, then taken back.
void BM_KeyInFullSolutionsBox(benchmark::State& state) {
  kelbast::TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  form.show();
  form.Memo2->setFocus();
  QApplication::processEvents();
  Paste(form.Memo2, Text(forms::kMaxLength - 1, false));
  for (auto _ : state) {
    QTest::keyClick(form.Memo2, Qt::Key_A);
    form.Memo2->repaint();
    QTest::keyClick(form.Memo2, Qt::Key_Backspace);
    form.Memo2->repaint();
  }
}
BENCHMARK(BM_KeyInFullSolutionsBox)->Unit(benchmark::kMillisecond);

}  // namespace
