// Font families resolved from the installed list and the stand-ins, and text heights measured in them.
#include "screen/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace screen {

QString InstalledFamily(const QString& family) {
  const QStringList installed = QFontDatabase::families();
  // Stand-ins come back in small letters; the installed list spells each family as the font does.
  const auto spelled = [&installed](const QString& name) {
    for (const QString& entry : installed) {
      if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return QString();
  };
  if (QString found = spelled(family); !found.isEmpty()) return found;
  for (const QString& standIn : QFont::substitutes(family)) {
    if (QString found = spelled(standIn); !found.isEmpty()) return found;
  }
  return {};
}

QFont MeasuredFont(const QString& family, int pixelSize) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

int TextHeights::operator()(const std::string& family, int pixelSize) {
  const QString name = QString::fromStdString(family);
  if (!loaded_.isValid() || name != family_) {
    family_ = name;
    // No font file at all (fontconfig's generic names are still listed, and Qt 6.4 hands out a raw font
    // that says it is valid and crashes when asked its name), or a bitmap font of fixed sizes: nothing
    // whose height follows the pixel size.
    const QFont font = MeasuredFont(name, pixelSize);
    const QString drawn = QFontInfo(font).family();
    const bool measurable = !drawn.isEmpty() && QFontDatabase::isSmoothlyScalable(drawn);
    loaded_ = measurable ? QRawFont::fromFont(font) : QRawFont();
  }
  if (!loaded_.isValid()) return 0;
  if (loaded_.pixelSize() == pixelSize) return qRound(loaded_.ascent()) + qRound(loaded_.descent());
  QRawFont sized = loaded_;
  sized.setPixelSize(pixelSize);
  return qRound(sized.ascent()) + qRound(sized.descent());
}

}  // namespace screen
