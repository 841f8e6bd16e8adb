// Font families resolved from the installed list and the stand-ins, before the font system is asked, and
// text heights measured in them.
#include "screen/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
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
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

bool AskedInTheMeasuredFace(const QFont& font) {
  const QFont measured = MeasuredFont(font.family(), 1);
  // Hinting can round the metrics otherwise, and these choose between a family's bitmap and outline fonts.
  constexpr int kOutlineOrBitmap = QFont::PreferBitmap | QFont::PreferOutline | QFont::ForceOutline;
  return font.weight() == measured.weight() && font.style() == measured.style() &&
         font.stretch() == measured.stretch() && font.styleName() == measured.styleName() &&
         font.hintingPreference() == measured.hintingPreference() &&
         (font.styleStrategy() & kOutlineOrBitmap) == (measured.styleStrategy() & kOutlineOrBitmap);
}

TextHeights::TextHeights(const QFont& loadedAnyway)
    : loadedAnyway_(loadedAnyway), hasLoadedAnyway_(AskedInTheMeasuredFace(loadedAnyway)) {}

int TextHeights::operator()(const std::string& family, int pixelSize) {
  const QString name = QString::fromStdString(family);
  if (!loaded_.isValid() || name != family_) {
    family_ = name;
    loaded_ = QRawFont();
    if (hasLoadedAnyway_) {
      const QRawFont drawn = QRawFont::fromFont(loadedAnyway_);
      if (drawn.familyName().compare(name, Qt::CaseInsensitive) == 0) loaded_ = drawn;
    }
    if (!loaded_.isValid()) {
      const QFont font = MeasuredFont(name, pixelSize);
      loaded_ = QRawFont::fromFont(font);
      if (!loaded_.isValid()) return QFontMetrics(font).height();
    }
  }
  if (loaded_.pixelSize() == pixelSize) return qRound(loaded_.ascent()) + qRound(loaded_.descent());
  QRawFont sized = loaded_;
  sized.setPixelSize(pixelSize);
  return qRound(sized.ascent()) + qRound(sized.descent());
}

}  // namespace screen
