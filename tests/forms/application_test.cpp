// Checks the application's own set-up: the window icon, both embedded sizes, read without any image-format plugin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>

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

}  // namespace
