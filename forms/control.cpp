// What all controls share: loading the common settings, alignment, fonts and colours, the accessibility hook.
#include "forms/control.h"

#include <QKeyEvent>

#include <QAccessible>
#include <QFont>

#include <vector>

#include "forms/colors.h"
#include "screen/fit.h"
#include "screen/fonts.h"

namespace forms {
namespace {

// The family a definition's font is drawn in: the installed one or its stand-in, else the name as given.
QString ScreenFamily(const FontDefinition& definition) {
  const QString named = QString::fromStdString(definition.name);
  const QString installed = screen::InstalledFamily(named);
  return installed.isEmpty() ? named : installed;
}

QFont ScreenFont(const QString& family, const FontDefinition& definition, qreal pixels, const QWidget* widget) {
  QFont font(family);
  if (pixels == qRound(pixels)) {
    font.setPixelSize(qRound(pixels));
  } else {
    // Fractional widget pixels still come out whole on the device: ask by points at the widget resolution.
    font.setPointSizeF(pixels * 72.0 / widget->logicalDpiY());
  }
  font.setBold(definition.bold);
  font.setUnderline(definition.underline);
  return font;
}

}  // namespace

void TControl::Load(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) {
  QWidget* widget = Widget();
  widget->setObjectName(QString::fromStdString(definition.name));
  align = definition.align;
  tabOrder = definition.tabOrder;
  if (definition.cursor == Cursor::HandPoint) widget->setCursor(Qt::PointingHandCursor);
  widget->setFocusPolicy(FocusPolicy(definition));
  widget->setAccessibleName(QString::fromStdString(definition.accessibleName));
  widget->setAccessibleDescription(QString::fromStdString(definition.accessibleDescription));
  // In its own font before its text goes in, which would otherwise be measured in its parent's.
  ScaleFont(definition, metrics);
  Configure(definition, metrics);
  Scale(definition, metrics);
}

void TControl::ScaleFont(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) {
  QWidget* widget = Widget();
  if (definition.font) {
    ApplyFont(widget, *definition.font, metrics);
  } else if (widget->testAttribute(Qt::WA_SetFont)) {
    widget->setFont(QFont());  // a font fitted at another scale: the parent's again
  }
}

void TControl::Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) {
  Widget()->setGeometry(metrics.Size(definition.left), metrics.Size(definition.top), metrics.Size(definition.width),
                        metrics.Size(definition.height));
}

void TControl::FitFont(const ControlDefinition& definition, const FontDefinition& font,
                       const screen::ScreenMetrics& metrics) {
  QWidget* widget = Widget();
  const int largest = metrics.scaling.ScaleDown(font.height);
  // The family it draws in now, its own or its parent's, is the one its font was resolved to.
  const QString family = widget->font().family();
  const auto sized = [&](int pixels) { return ScreenFont(family, font, pixels / metrics.pixelRatio, widget); };
  const int fitted =
      screen::FittingFontPixels(largest, [&](int pixels) { return TextFits(definition, sized(pixels)); });
  if (fitted != largest) widget->setFont(sized(fitted));
}

bool TControl::TextFits(const ControlDefinition&, const QFont&) const { return true; }

void TControl::Configure(const ControlDefinition&, const screen::ScreenMetrics&) {}

Qt::FocusPolicy TControl::FocusPolicy(const ControlDefinition&) const { return Qt::NoFocus; }

void AlignControls(QWidget* container) {
  QRect free = container->contentsRect();
  std::vector<QWidget*> clients;
  for (QObject* child : container->children()) {
    auto* control = dynamic_cast<TControl*>(child);
    if (control == nullptr) continue;
    QWidget* widget = control->Widget();
    if (control->align == Align::Bottom) {
      const int height = widget->height();
      widget->setGeometry(free.left(), free.bottom() + 1 - height, free.width(), height);
      free.setBottom(free.bottom() - height);
    } else if (control->align == Align::Client) {
      clients.push_back(widget);
    }
  }
  for (QWidget* widget : clients) widget->setGeometry(free);
}

bool IsActivationKey(const QKeyEvent* event, bool spaceToo) {
  const int key = event->key();
  const bool activation = key == Qt::Key_Return || key == Qt::Key_Enter || (spaceToo && key == Qt::Key_Space);
  return activation && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void ApplyFont(QWidget* widget, const FontDefinition& definition, const screen::ScreenMetrics& metrics) {
  widget->setFont(ScreenFont(ScreenFamily(definition), definition, metrics.FontPixels(definition.height), widget));
  ApplyColor(widget, definition.color, widget->palette());
}

}  // namespace forms
