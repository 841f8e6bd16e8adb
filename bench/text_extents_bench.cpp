// Measures a screen reader's questions about where a box's characters stand, on hard texts at the box's limit.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QTextCursor>

#include "tests/long_texts.h"
#include "ui/form1.h"

namespace {

struct Filled {
  kelbast::TForm1 form{screen::ScreenMetrics{{1, 1}, 1.0}};
  forms::TMemo* box = nullptr;
  QAccessibleTextInterface* text = nullptr;
};

// The window with one box filled with `text` through its accessibility interface, as far as its limit.
void Fill(Filled& filled, bool narrow, const QString& text) {
  filled.form.show();
  forms::TMemo* box = narrow ? filled.form.Memo2 : filled.form.Memo1;
  filled.box = box;
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(box);
  view->setText(QAccessible::Value, text);
  filled.text = view->textInterface();
  QApplication::processEvents();
}

// A character typed at the end and taken back, and the box drawn again: as after any edit, nothing the
// box's view had worked out of the text before stands.
void EditAndTakeBack(const Filled& filled) {
  QTextCursor end(filled.box->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QStringLiteral("x"));
  end.deletePreviousChar();
  filled.box->repaint();
  QApplication::processEvents();
}

// The extents of the whole text as Qt's bridge works them out for a screen reader's getRangeExtents: the
// rectangles of every offset from the start to the end, the end included, joined. The first such call
// after an edit.
void WholeText(benchmark::State& state, bool narrow, const QString& text) {
  Filled filled;
  Fill(filled, narrow, text);
  const int length = filled.text->characterCount();
  for (auto _ : state) {
    state.PauseTiming();
    EditAndTakeBack(filled);
    state.ResumeTiming();
    QRect rect = filled.text->characterRect(0);
    for (int offset = 1; offset <= length; ++offset) rect |= filled.text->characterRect(offset);
    benchmark::DoNotOptimize(rect);
  }
  state.counters["characters"] = length;
}

// One character's extents, in the middle of the text, the first call after an edit.
void OneCharacter(benchmark::State& state, bool narrow, const QString& text) {
  Filled filled;
  Fill(filled, narrow, text);
  const int middle = filled.text->characterCount() / 2;
  for (auto _ : state) {
    state.PauseTiming();
    EditAndTakeBack(filled);
    state.ResumeTiming();
    benchmark::DoNotOptimize(filled.text->characterRect(middle));
  }
}

const bool registered = [] {
  for (const kelbast::testing::LongText& text :
       kelbast::testing::LongTexts(QStringLiteral(KELBAST_FIXTURE_DIR "/long_texts.txt"), 8192)) {
    for (const bool narrow : {false, true}) {
      const std::string where = text.name.toStdString() + (narrow ? "/Solutions" : "/Explanation");
      const std::string whole = "WholeTextExtents/" + where;
      const std::string one = "OneCharacterExtents/" + where;
      // Google Benchmark 1.7 (Debian 12) takes the name as a C string, 1.9 (Debian 13) as a string.
      // NOLINTNEXTLINE(readability-redundant-string-cstr)
      benchmark::RegisterBenchmark(whole.c_str(), WholeText, narrow, text.text)->Unit(benchmark::kMillisecond);
      // NOLINTNEXTLINE(readability-redundant-string-cstr)
      benchmark::RegisterBenchmark(one.c_str(), OneCharacter, narrow, text.text)->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
