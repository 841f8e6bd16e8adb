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
  if (pixelSize <= 0) return 0;
  const QString name = QString::fromStdString(family);
  if (!asked_ || name != family_) {
    asked_ = true;
    family_ = name;
    const QFont font = MeasuredFont(name, pixelSize);
    // No font file at all (fontconfig's generic names are still listed), or a bitmap font of fixed sizes.
    const QString drawn = QFontInfo(font).family();
    const bool measurable = !drawn.isEmpty() && QFontDatabase::isSmoothlyScalable(drawn);
    face_ = measurable ? QRawFont::fromFont(font) : QRawFont();
  }
  if (!face_.isValid()) return 0;
  if (face_.pixelSize() != pixelSize) face_.setPixelSize(pixelSize);
  // Rounded as QFontMetrics::height rounds them; the widget tests hold the two together at every size.
  return qRound(face_.ascent()) + qRound(face_.descent());
}

}  // namespace screen
