// Saves a PNG of the X screen and prints a digest of one region of it, for the real-window tests.
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fputs("usage: kelbast-x11-screenshot OUTPUT.png [X Y WIDTH HEIGHT]\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication application(argc, argv);
  const QImage screen = application.primaryScreen()->grabWindow(0).toImage();
  if (screen.isNull() || !screen.save(QString::fromLocal8Bit(argv[1]))) return 1;
  if (argc == 6) {
    const QRect region(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    const QImage part = screen.copy(region).convertToFormat(QImage::Format_RGB32);
    const QByteArray pixels(reinterpret_cast<const char*>(part.constBits()), part.sizeInBytes());
    std::printf("%s\n", QCryptographicHash::hash(pixels, QCryptographicHash::Sha256).toHex().constData());
  }
  return 0;
}
