// Checks the application's own set-up: the window icon, both embedded sizes, read without any image-format
// plugin, and the same pixels as the icons installed for the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QResource>
#include <QTemporaryDir>

#include <functional>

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

// The embedded icon is kept as BMPs, which start-up reads fastest; they must be the installed PNGs'
// pixels, transparency included.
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

// The icon's pixels are used where they lie in the program; a BMP in any other layout, or cut short,
// is never taken for one, since its rows would then be read from beyond the file or in the wrong order.
TEST(EmbeddedBmp, UsesThePixelsInPlaceOnlyInTheIconsOwnLayout) {
  const QString path = QStringLiteral(":/kelbast/icons/kelbast-48.bmp");
  const QResource resource(path);
  ASSERT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
  const QImage image = forms::EmbeddedBmp(path);
  EXPECT_EQ(image.constBits(), resource.data() + (resource.size() - qint64{48} * 48 * 4))
      << "decoded, not used in place";

  const QByteArray icon(reinterpret_cast<const char*>(resource.data()), resource.size());
  const auto set32 = [](QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const struct {
    const char* what;
    std::function<void(QByteArray&)> change;
    bool wrapped;
  } cases[] = {
      {"the icon as embedded", [](QByteArray&) {}, true},
      {"one byte short", [](QByteArray& b) { b.chop(1); }, false},
      {"rows from the bottom up", [&](QByteArray& b) { set32(b, 22, 48); }, false},
      {"24 bits per pixel", [](QByteArray& b) { b[28] = 24; }, false},
      {"no alpha channel", [&](QByteArray& b) { set32(b, 66, 0); }, false},
      {"red and blue swapped",
       [&](QByteArray& b) {
         set32(b, 54, 0xFF);
         set32(b, 62, 0xFF0000);
       },
       false},
      {"pixels said to start inside the headers", [&](QByteArray& b) { set32(b, 10, 54); }, false},
      {"not a BMP", [](QByteArray& b) { b[0] = 'P'; }, false},
      {"only the headers", [](QByteArray& b) { b.truncate(122); }, false},
  };
  for (const auto& c : cases) {
    QByteArray bytes = icon;
    c.change(bytes);
    const QImage wrapped = forms::WrappedBmpPixels(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    EXPECT_EQ(!wrapped.isNull(), c.wrapped) << c.what;
    if (c.wrapped) {
      EXPECT_EQ(wrapped, image) << c.what;
    }
  }

  // Any other BMP is still read, through Qt's reader.
  QTemporaryDir directory;
  const QString saved = directory.filePath(QStringLiteral("bottom-up.bmp"));
  const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(opaque.save(saved, "BMP"));
  EXPECT_EQ(forms::EmbeddedBmp(saved).convertToFormat(QImage::Format_RGB32), opaque);
}

}  // namespace
