// Application start-up and the loop.
#include "forms/application.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <bit>
#include <cstdint>

#include "forms/platform_check.h"
#include "forms/screen_scale.h"
#include "forms/session_bus_check.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {
namespace {

int argumentCount = 1;
char programName[64] = "kelbast";
char* arguments[] = {programName, nullptr};

// The font families that stand in where a definition's family is not installed.
void InstallFontSubstitutes() {
  // Liberation Sans has Arial's metrics, so texts wrap and fit as they were laid out.
  QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
}

std::uint32_t Little32(const uchar* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

// The pixels of a BMP in the layout of QImage::Format_ARGB32, or nothing: the file header, a version 4
// or later header, 32 bits per pixel in bit fields with alpha, red, green and blue in the bytes of a
// little-endian machine's 0xAARRGGBB word, and rows from the top down.
QImage WrappedBmpPixels(const uchar* bytes, qint64 size) {
  constexpr qint64 kHeaders = 14 + 108;
  if (std::endian::native != std::endian::little || size < kHeaders || bytes[0] != 'B' || bytes[1] != 'M') return {};
  const std::uint32_t offset = Little32(bytes + 10);
  const auto width = static_cast<std::int32_t>(Little32(bytes + 18));
  const auto height = static_cast<std::int32_t>(Little32(bytes + 22));
  const bool layout = Little32(bytes + 14) >= 108 && (Little32(bytes + 26) >> 16) == 32 && Little32(bytes + 30) == 3 &&
                      Little32(bytes + 54) == 0x00FF0000 && Little32(bytes + 58) == 0x0000FF00 &&
                      Little32(bytes + 62) == 0x000000FF && Little32(bytes + 66) == 0xFF000000;
  if (!layout || width <= 0 || height >= 0 || offset < kHeaders) return {};
  const qint64 rowBytes = qint64{width} * 4;
  if (offset + rowBytes * -qint64{height} > size) return {};
  return QImage(bytes + offset, width, -height, rowBytes, QImage::Format_ARGB32);
}

QImage EmbeddedBmp(const QString& path) {
  const QResource resource(path);
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    QImage wrapped = WrappedBmpPixels(resource.data(), resource.size());
    if (!wrapped.isNull()) return wrapped;
  }
  // Read as the BMP it is: finding out the format would load every installed image plugin to ask it.
  QImageReader reader(path, QByteArrayLiteral("bmp"));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

void KeepLargeBuffersInTheirOwnMappings() {
#if defined(__GLIBC__)
  // glibc's sliding threshold would move them into the heap after the first resize, where memory
  // freed by a smaller window is never handed back.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

TApplication::TApplication(const ApplicationInfo& info) : info_(info) {
  qstrncpy(programName, info.name, sizeof programName);
  QApplication::setApplicationName(QString::fromLatin1(info.name));
  QApplication::setApplicationDisplayName(QString::fromLatin1(info.displayName));
  QApplication::setApplicationVersion(QString::fromLatin1(info.version));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(info.desktopFileName));
  ToolkitScaling scaling;
  {
    const PlatformStartGuard platform(info.name);
    const SessionBusGuard bus;
    qt_ = std::make_unique<QApplication>(argumentCount, arguments);
  }
  scaling.Restore();
}

TApplication::~TApplication() { forms_.clear(); }

void TApplication::Initialize() {
  InstallFontSubstitutes();
  QAccessible::installFactory(&TControl::AccessibleFactory);
  QAccessible::installFactory(&TForm::AccessibleFactory);
  QIcon embedded;
  // The folder holds the BMPs and nothing else: a name filter would compile a regular expression to match
  // them, and bring in its library's pages.
  QDirIterator icons(QString::fromLatin1(info_.iconDirectory), QDir::Files);
  while (icons.hasNext()) embedded.addPixmap(QPixmap::fromImage(EmbeddedBmp(icons.next())));
  // The embedded icon is the installed one; looking it up in the icon theme would only cost start-up time.
  QApplication::setWindowIcon(embedded);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  // Qt gives a new window its icon twice, as it makes the native window and again right after, converting
  // every size each time: made while the application has no icon, the window is given it once.
  const QIcon icon = QApplication::windowIcon();
  QApplication::setWindowIcon(QIcon());
  mainForm_->winId();
  QApplication::setWindowIcon(icon);
  mainForm_->show();
  return QApplication::exec();
}

}  // namespace forms
