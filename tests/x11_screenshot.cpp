// Saves a PNG of the X screen (or of a part of it) and prints a digest of a region, for the real-window tests.
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Reads four entries from argv, which the caller must have checked are there; one that is not
// wholly a decimal number makes the result empty.
std::optional<QRect> RegionAt(char** argv) {
  char* end = nullptr;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    values[i] = static_cast<int>(std::strtol(argv[i], &end, 10));
    if (end == argv[i] || *end != '\0') return std::nullopt;
  }
  return QRect(values[0], values[1], values[2], values[3]);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<QRect> crop;
  std::optional<QRect> digest;
  bool usage = argc < 2;
  // Each option takes five entries, its flag and four numbers: with one option argc is 7, and i +
  // 4 = 6 is the last index.
  for (int i = 2; i < argc && !usage; i += 5) {
    const bool isCrop = std::strcmp(argv[i], "--crop") == 0;
    if (i + 4 >= argc || (!isCrop && std::strcmp(argv[i], "--digest") != 0)) {
      usage = true;
      break;
    }
    (isCrop ? crop : digest) = RegionAt(argv + i + 1);
    usage = !(isCrop ? crop : digest);
  }
  if (usage) {
    std::fputs("usage: kelbast-x11-screenshot OUTPUT.png [--crop X Y W H] [--digest X Y W H]\n", stderr);
    return 2;
  }
  // Must come before the application is constructed, which is when Qt picks its platform.
  qputenv("QT_QPA_PLATFORM", "xcb");
  // Qt is shown the program's name alone, and keeps a reference to this count, so it must outlive
  // the application.
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  const QImage screen = application.primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  if (screen.isNull() || !(crop ? screen.copy(*crop) : screen).save(QString::fromLocal8Bit(argv[1]))) return 1;
  if (digest) {
    // Cut from the whole screen, not from the crop, so X and Y count from the screen's corner. At
    // four bytes a pixel rows have no padding: 10 x 4 pixels hash exactly 160 bytes.
    const QImage part = screen.copy(*digest);
    const QByteArray pixels(reinterpret_cast<const char*>(part.constBits()), part.sizeInBytes());
    std::printf("%s\n", QCryptographicHash::hash(pixels, QCryptographicHash::Sha256).toHex().constData());
  }
  return 0;
}
