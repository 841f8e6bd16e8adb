// Checks the window icon: both embedded sizes, read without any image-format plugin, the same pixels as the
// icons installed for the desktop, and given to the window only once it has drawn its first frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QWidget>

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

// The embedded icon must be the installed one, transparency included.
TEST(WindowIcon, IsTheInstalledIconPixelForPixel) {
  const QIcon icon = forms::ReadWindowIcon(kIcons);
  for (const int size : {48, 128}) {
    const QImage installed =
        QImage(QStringLiteral(KELBAST_ICONS "/kelbast-%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull()) << size;
    const QImage embedded = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(embedded, installed) << size << " pixels";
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
