// A long session in a shown window: many searches and resizes keep the boxes right and memory flat.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tests/qt_fixture.h"
#include "ui/form1.h"

namespace kelbast {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;  // the sanitizer's own bookkeeping grows as it runs
#else
constexpr bool kMeasuresMemory = true;
#endif

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST(Soak, ThousandSearchesAndTwoHundredResizes) {
#if defined(__GLIBC__)
  // The offscreen platform draws into a window-sized image on the heap, where a desktop's platform
  // shares its buffer with the display server. glibc's sliding threshold would move that image into the
  // heap after the first resize and keep the largest one's pages (8.5 MiB here), which would hide what
  // the program itself keeps.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const testing::ExpectedListings expected = testing::LoadExpectedListings();
  const QStringList tested = testing::ToQt(expected.tested);
  const QStringList solutions = testing::ToQt(expected.solutions);
  TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  form.show();
  QApplication::processEvents();

  form.SearchBtn->click();
  QApplication::processEvents();
  const long baseline = ResidentBytes();

  // The last of the cycle is the size the window started at, so its backing store ends as it began.
  const QSize sizes[] = {{1400, 800}, {700, 400}, {1600, 900}, {1066, 611}};
  int resizes = 0;
  for (int click = 2; click <= 1000; ++click) {
    form.SearchBtn->click();
    if (click % 5 == 0) form.resize(sizes[resizes++ % 4]);
    QApplication::processEvents();  // each click and resize is drawn, as on screen
    if (click % 100 == 0) {
      ASSERT_EQ(form.Memo1->Lines(), tested) << "after click " << click;
      ASSERT_EQ(form.Memo2->Lines(), solutions) << "after click " << click;
      ASSERT_EQ(form.Memo1->textCursor().position(), 0);
    }
  }
  EXPECT_EQ(resizes, 200);
  if (kMeasuresMemory) {
    const long growth = ResidentBytes() - baseline;
    RecordProperty("resident_growth_bytes", static_cast<int>(growth));
    std::printf("resident memory after 1000 searches and 200 resizes: %+ld KiB\n", growth / 1024);
    EXPECT_LE(growth, 1 << 20) << "resident memory grew by " << growth << " bytes";
  }
}

}  // namespace
}  // namespace kelbast
