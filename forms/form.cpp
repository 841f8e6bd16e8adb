// Building a window from its definition: controls, fonts, colours, texts, picture, tab order and handlers.
#include "forms/form.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "forms/placement.h"
#include "forms/screen_scale.h"

namespace forms {
namespace {

QColor ColorOf(Color color, const QPalette& palette) {
  switch (color) {
    case Color::BtnFace:
      return palette.color(QPalette::Button);
    case Color::Blue:
      return QColor(0, 0, 255);
    case Color::WindowText:
      break;
  }
  return palette.color(QPalette::WindowText);
}

void ApplyFont(QWidget* widget, const FontDefinition& definition, const ScreenMetrics& metrics) {
  QFont font(QString::fromStdString(definition.name));
  const qreal pixels = metrics.FontPixels(definition.height);
  if (pixels == qRound(pixels)) {
    font.setPixelSize(qRound(pixels));
  } else {
    // Fractional widget pixels still come out whole on the device: ask by points at the widget resolution.
    font.setPointSizeF(pixels * 72.0 / widget->logicalDpiY());
  }
  font.setBold(definition.bold);
  font.setUnderline(definition.underline);
  widget->setFont(font);
  QPalette palette = widget->palette();
  const QColor color = ColorOf(definition.color, palette);
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  widget->setPalette(palette);
}

QWidget* CreateControl(const ControlDefinition& definition, QWidget* parent) {
  switch (definition.kind) {
    case ControlKind::Panel:
      return new TPanel(parent);
    case ControlKind::Image:
      return new TImage(parent);
    case ControlKind::Button:
      return new TButton(parent);
    case ControlKind::Memo:
      return new TMemo(parent);
    case ControlKind::StaticText:
      return new TStaticText(parent);
  }
  return nullptr;
}

void Configure(QWidget* widget, const ControlDefinition& definition, const ScreenMetrics& metrics) {
  if (auto* button = qobject_cast<TButton*>(widget)) {
    button->setText(QString::fromStdString(definition.caption));
  } else if (auto* memo = qobject_cast<TMemo*>(widget)) {
    const bool vertical = definition.scrollBars == ScrollBars::Vertical;
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(definition.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->SetLines(definition.lines);
    memo->SetSelStart(0);
  } else if (auto* text = qobject_cast<TStaticText*>(widget)) {
    text->setText(QString::fromStdString(definition.caption));
    text->setWordWrap(definition.wordWrap);
  } else if (auto* image = qobject_cast<TImage*>(widget)) {
    TJPEGImage picture;
    if (!definition.picture.empty()) picture.LoadFromResource(QString::fromStdString(definition.picture));
    // Scaled like every other size, so that the picture keeps clear of its neighbours at any resolution.
    const QSize size = definition.autoSize && !picture.Empty()
                           ? QSize(metrics.Size(picture.Width()), metrics.Size(picture.Height()))
                           : QSize(metrics.Size(definition.width), metrics.Size(definition.height));
    image->ShowPicture(picture, size, definition.autoSize);
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setAlignment((definition.alignment == TextAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
  }
}

Qt::FocusPolicy FocusPolicyOf(const ControlDefinition& definition) {
  switch (definition.kind) {
    case ControlKind::Button:
    case ControlKind::Memo:
      return Qt::StrongFocus;
    case ControlKind::StaticText:
      return definition.tabOrder ? Qt::TabFocus : Qt::NoFocus;
    case ControlKind::Panel:
    case ControlKind::Image:
      break;
  }
  return Qt::NoFocus;
}

// Depth first: each container's controls by their tab order, a container standing for its own controls.
void CollectTabOrder(QWidget* container, std::vector<QWidget*>& order) {
  std::vector<std::pair<int, QWidget*>> ranked;
  for (QObject* child : container->children()) {
    auto* control = dynamic_cast<TControl*>(child);
    if (control != nullptr && control->tabOrder) ranked.emplace_back(*control->tabOrder, qobject_cast<QWidget*>(child));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [rank, widget] : ranked) {
    if (widget->focusPolicy() & Qt::TabFocus) order.push_back(widget);
    CollectTabOrder(widget, order);
  }
}

// The base font is only measured, never drawn with, so it is loaded without the fallback fonts that
// drawing would need for missing characters: working those out is the dearest part of loading a font.
QFont MeasuredFont(const QString& family, int pixelSize) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

int TextHeight(const std::string& family, int pixelSize) {
  return QFontMetrics(MeasuredFont(QString::fromStdString(family), pixelSize)).height();
}

}  // namespace

ScreenMetrics MetricsFor(const FormDefinition& definition, int screenPixelsPerInch, qreal pixelRatio) {
  // Resolving the font itself tells whether another family stands in for it, without listing every family.
  // It is asked at the design height, the first size the rule measures, so that no extra size is loaded.
  const QString family = QString::fromStdString(definition.font.name);
  const QFontInfo resolved(MeasuredFont(family, definition.font.height));
  const bool substituted = resolved.family().compare(family, Qt::CaseInsensitive) != 0;
  const BaseFont base{definition.font.name, definition.font.height, definition.textHeight, substituted};
  return {ScalingFor(screenPixelsPerInch, definition.pixelsPerInch, base, TextHeight), pixelRatio};
}

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::Load(const FormDefinition& definition, const HandlerTable& handlers) {
  const QScreen* display = screen();
  const qreal ratio = display->devicePixelRatio();
  // The rule is about the screen's own pixels, so its resolution is counted in device pixels; a scale
  // factor the user set for Qt programs enlarges that resolution, since Qt's own scaling is off.
  const int ppi = qRound(display->logicalDotsPerInch() * ratio * UserScaleFactor());
  Load(definition, handlers, MetricsFor(definition, ppi, ratio));
}

void TForm::Load(const FormDefinition& definition, const HandlerTable& handlers, const ScreenMetrics& metrics) {
  setObjectName(QString::fromStdString(definition.name));
  setWindowTitle(QString::fromStdString(definition.caption));
  setAccessibleName(windowTitle());
  setAccessibleDescription(QString::fromStdString(definition.accessibleDescription));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorOf(definition.color, palette));
  setPalette(palette);
  setAutoFillBackground(true);
  ApplyFont(this, definition.font, metrics);

  for (const ControlDefinition& control : definition.controls) {
    QWidget* parent =
        control.parent == definition.name ? this : findChild<QWidget*>(QString::fromStdString(control.parent));
    if (parent == nullptr) continue;
    QWidget* widget = CreateControl(control, parent);
    widget->setObjectName(QString::fromStdString(control.name));
    auto* base = dynamic_cast<TControl*>(widget);
    base->align = control.align;
    base->tabOrder = control.tabOrder;
    widget->setGeometry(metrics.Size(control.left), metrics.Size(control.top), metrics.Size(control.width),
                        metrics.Size(control.height));
    if (control.font) ApplyFont(widget, *control.font, metrics);
    if (control.cursor == Cursor::HandPoint) widget->setCursor(Qt::PointingHandCursor);
    widget->setFocusPolicy(FocusPolicyOf(control));
    widget->setAccessibleName(QString::fromStdString(control.accessibleName));
    widget->setAccessibleDescription(QString::fromStdString(control.accessibleDescription));
    Configure(widget, control, metrics);

    if (const auto handler = handlers.find(control.onClick); !control.onClick.empty() && handler != handlers.end()) {
      const EventHandler& onClick = handler->second;
      if (auto* button = qobject_cast<TButton*>(widget)) {
        connect(button, &TButton::clicked, this, [onClick, button] { onClick(button); });
      } else if (auto* text = qobject_cast<TStaticText*>(widget)) {
        connect(text, &TStaticText::clicked, this, [onClick, text] { onClick(text); });
      }
    }
  }

  std::vector<QWidget*> order;
  CollectTabOrder(this, order);
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // The first control in the tab order has the focus when the window opens.
  if (!order.empty()) order.front()->setFocus();

  resize(metrics.Size(definition.clientWidth), metrics.Size(definition.clientHeight));
  designedPosition_ = QPoint(metrics.ScreenPosition(definition.left), metrics.ScreenPosition(definition.top));
  // Until the window manager has framed the window its frame is unknown: placed by its client size first.
  move(PlaceOnScreen(designedPosition_, size(), AvailableArea()));
  AlignControls(this);
}

QRect TForm::AvailableArea() const {
  const QScreen* display = QGuiApplication::screenAt(designedPosition_);
  if (display == nullptr) display = screen();
  return display != nullptr ? display->availableGeometry() : QRect();
}

void TForm::KeepOnScreen() {
  if (placedWithFrame_ || !isWindow() || !isVisible()) return;
  const QRect frame = frameGeometry();
  if (frame == geometry()) return;
  placedWithFrame_ = true;
  const QPoint place = PlaceOnScreen(designedPosition_, frame.size(), AvailableArea());
  if (place != frame.topLeft()) move(place);
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepOnScreen();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignControls(this);
  KeepOnScreen();
}

}  // namespace forms
