// Measuring a real screen and the base font on it for the scaling rule.
#include "screen/measure.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <functional>

#include "screen/fonts.h"
#include "screen/x11_desktop.h"

namespace screen {

BaseFont MeasuredBaseFont(const Design& design) {
  const QString named = QString::fromStdString(design.fontFamily);
  QString family = InstalledFamily(named);
  if (family.isEmpty()) {
    // Neither it nor a stand-in is installed: the font system says what it draws instead.
    family = QFontInfo(MeasuredFont(named, design.fontHeight)).family();
  }
  const bool substituted = family.compare(named, Qt::CaseInsensitive) != 0;
  return {family.toStdString(), design.fontHeight, design.textHeight, substituted};
}

ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor) {
  return MeasureScreen(design, screen, userScaleFactor, screen->devicePixelRatio());
}

ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor, qreal pixelRatio) {
  TextHeights heights;
  return MetricsFor(screen->logicalDotsPerInch() * userScaleFactor, pixelRatio, design.pixelsPerInch,
                    MeasuredBaseFont(design), std::ref(heights));
}

std::vector<Monitor> MeasureMonitors() {
  const std::vector<Strut> struts = DesktopStruts();
  std::vector<Monitor> monitors;
  for (const QScreen* screen : QGuiApplication::screens()) {
    monitors.push_back({screen->geometry(), WorkAreaOf(screen->availableGeometry(), struts, screen->virtualSize())});
  }
  return monitors;
}

}  // namespace screen
