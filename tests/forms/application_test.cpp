// Checks the window icon: both embedded sizes, read without any image-format plugin, the same pixels as the
// icons installed for the desktop, and given to the window only once it has drawn its first frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "forms/window_icon.h"
#include "ui/app_info.h"

namespace {

const char* const kIcons = kelbast::kApplicationInfo.iconDirectory;

TEST(WindowIcon, HasBothEmbeddedSizesAndLoadedNoImagePlugin) {
  const QIcon icon = forms::ReadWindowIcon(kIcons);
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
  EXPECT_TRUE(sizes.contains(QSize(128, 128)));
  EXPECT_FALSE(icon.pixmap(QSize(48, 48)).isNull());
  // Finding out an icon's format asks every installed image plugin, and loads each to do so.
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
}

// The embedded icon must be the installed one, transparency included. The window's icon is a pixmap, whose
// premultiplied pixels come back from a half-transparent one off by one in a way that differs between
// processors' Qt, so the installed icon is put through the same pixmap before the two are compared.
TEST(WindowIcon, IsTheInstalledIconPixelForPixel) {
  const QIcon icon = forms::ReadWindowIcon(kIcons);
  for (const int size : {48, 128}) {
    const QImage read(QStringLiteral(KELBAST_ICONS "/kelbast-%1.png").arg(size));
    ASSERT_FALSE(read.isNull()) << size;
    const QImage installed = QPixmap::fromImage(read).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage embedded = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(embedded, installed) << size << " pixels";
    // And the installed icon itself, near enough: its transparency exact, no colour moved by more than one.
    ASSERT_EQ(embedded.size(), read.size()) << size;
    const QImage straight = read.convertToFormat(QImage::Format_ARGB32);
    int furthest = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb a = embedded.pixel(x, y), b = straight.pixel(x, y);
        ASSERT_EQ(qAlpha(a), qAlpha(b)) << size << " pixels, at " << x << "," << y;
        furthest = std::max(
            {furthest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      }
    }
    EXPECT_LE(furthest, 1) << size << " pixels";
  }
}

// Notes whether the application had a window icon when the window first painted itself.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      iconWhilePainting = !QApplication::windowIcon().isNull();
    }
    return false;
  }
  bool painted = false;
  bool iconWhilePainting = false;
};

TEST(WindowIcon, IsTheApplicationsOnceTheWindowHasDrawnItsFirstFrame) {
  QApplication::setWindowIcon(QIcon());
  QWidget window;
  FirstPaint first;
  window.installEventFilter(&first);
  forms::SetWindowIconOnceDrawn(window, kIcons);
  window.show();
  QTRY_VERIFY(!QApplication::windowIcon().isNull());
  EXPECT_TRUE(first.painted);
  EXPECT_FALSE(first.iconWhilePainting);
  EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 2);
}

}  // namespace
