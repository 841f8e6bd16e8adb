// Checks the application's own set-up: the window icon, both embedded sizes, read without any image-format
// plugin, and the same pixels as the icons installed for the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>

#include "forms/application.h"

namespace {

TEST(WindowIcon, HasBothEmbeddedSizesAndLoadedNoImagePlugin) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
  EXPECT_TRUE(sizes.contains(QSize(128, 128)));
  EXPECT_FALSE(QApplication::windowIcon().pixmap(QSize(48, 48)).isNull());
  // Finding out an icon's format asks every installed image plugin, and loads each to do so.
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
}

// The embedded icon must be the installed one, transparency included.
TEST(WindowIcon, IsTheInstalledIconPixelForPixel) {
  for (const int size : {48, 128}) {
    const QImage installed =
        QImage(QStringLiteral(KELBAST_ICONS "/kelbast-%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull()) << size;
    const QImage embedded =
        QApplication::windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(embedded, installed) << size << " pixels";
  }
}

}  // namespace
