// Building a window from its definition, control by control, with bindings and tab order; fitting it to its monitor.
#include "forms/form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

#include "forms/colors.h"
#include "forms/device_lines.h"
#include "forms/focus.h"

#include "screen/fit.h"
#include "screen/measure.h"
#include "screen/placement.h"
#include "screen/x11_desktop.h"
#include "startup/toolkit_scaling.h"

namespace forms {
namespace {

// Depth first: each container's controls by their tab order, a container standing for its own controls.
// Ties keep the order of creation, which the sort must not shuffle.
void CollectTabOrder(QWidget* container, std::vector<QWidget*>& order) {
  std::vector<std::pair<int, QWidget*>> ranked;
  for (QObject* child : container->children()) {
    auto* control = dynamic_cast<TControl*>(child);
    if (control != nullptr && control->tabOrder) ranked.emplace_back(*control->tabOrder, control->Widget());
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [rank, widget] : ranked) {
    if (widget->focusPolicy() & Qt::TabFocus) order.push_back(widget);
    CollectTabOrder(widget, order);
  }
}

// How long the window manager has to tell the frame of a window not yet shown; those that offer answer at once.
constexpr std::chrono::milliseconds kFrameAnswerWait(200);

// The frame assumed until the window manager tells it: a title bar and borders as common desktops draw them.
constexpr QMargins kCommonFrame(5, 37, 5, 5);

screen::Design DesignOf(const FormDefinition& definition) {
  return {definition.pixelsPerInch, definition.font.name, definition.font.height, definition.textHeight};
}

}  // namespace

screen::ScreenMetrics MeasureScreen(const FormDefinition& definition, const QScreen* screen) {
  return screen::MeasureScreen(DesignOf(definition), screen, startup::UserScaleFactor());
}

namespace {

// A window to screen readers, where Qt says a filler: they present the focus only while the frame around it
// is active. The form's announcement, while shown, is its last child.
class AccessibleForm : public QAccessibleWidget {
 public:
  explicit AccessibleForm(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return QAccessibleWidget::childCount() + (Announced() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (Announced() && index == QAccessibleWidget::childCount()) {
      return QAccessible::queryAccessibleInterface(Form()->LastAnnouncement());
    }
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (Announced() && child->object() == Form()->LastAnnouncement()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  const TForm* Form() const { return static_cast<const TForm*>(widget()); }
  bool Announced() const { return Form()->LastAnnouncement() != nullptr && Form()->LastAnnouncement()->Shown(); }
};

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
  shown_.setSingleShot(true);
  connect(&shown_, &QTimer::timeout, this, &TForm::KeepOnScreen);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    for (QWidget* widget : {old, now}) {
      if (widget != nullptr && isAncestorOf(widget)) UpdateFocusRing(widget);
    }
  });
}

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
  // Answered by the object, whatever class of its ancestry Qt asks about.
  if (auto* form = qobject_cast<TForm*>(object)) return new AccessibleForm(form);
  if (auto* announcement = qobject_cast<Announcement*>(object)) return announcement->CreateAccessible();
  auto* control = dynamic_cast<TControl*>(object);
  return control == nullptr ? nullptr : control->CreateAccessible();
}

void TForm::Announce(const QString& text) {
  if (announcement_ == nullptr) announcement_ = new Announcement(this);
  announcement_->Show(text);
}

void TForm::Load(const FormDefinition& definition) {
  Measure(definition, MeasureScreen(definition, screen()));
  fitsScreen_ = true;
  // The scale is settled before any control is made, so that the window is built once. Only a window that
  // may not fit with twice the common frame asks the window manager for its frame first, a round trip.
  const std::vector<screen::Monitor> monitors = screen::MeasureMonitors();
  const screen::WindowFit roomy = Fit(kCommonFrame * 2, monitors);
  const bool fitsAnyway = roomy.fits && roomy.metrics.scaling == screenMetrics_.scaling;
  fittedFrame_ = fitsAnyway ? kCommonFrame : screen::RequestFrameExtents(kFrameAnswerWait).value_or(kCommonFrame);
  const screen::WindowFit fit = Fit(fittedFrame_, monitors);
  Build(fit.metrics);
  move(fit.position);
}

void TForm::Load(const FormDefinition& definition, const screen::ScreenMetrics& metrics) {
  Measure(definition, metrics);
  Build(metrics);
  // Until the window manager has framed the window its frame is unknown: placed by its client size first.
  move(screen::PlaceOnScreen(designedPosition_, size(),
                             screen::WorkAreaAt(designedPosition_, screen::MeasureMonitors())));
}

void TForm::Measure(const FormDefinition& definition, const screen::ScreenMetrics& metrics) {
  definition_ = definition;
  screenMetrics_ = metrics;
  designedPosition_ = QPoint(metrics.ScreenPosition(definition.left), metrics.ScreenPosition(definition.top));
}

screen::WindowFit TForm::Fit(const QMargins& frame, const std::vector<screen::Monitor>& monitors) const {
  return screen::FitWindow(screenMetrics_, QSize(definition_.clientWidth, definition_.clientHeight), designedPosition_,
                           frame, monitors);
}

void TForm::Build(const screen::ScreenMetrics& metrics) {
  const FormDefinition& definition = definition_;
  metrics_ = metrics;
  setObjectName(QString::fromStdString(definition.name));
  setWindowTitle(QString::fromStdString(definition.caption));
  setAccessibleName(windowTitle());
  setAccessibleDescription(QString::fromStdString(definition.accessibleDescription));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorOf(definition.color, palette));
  setPalette(palette);
  setAutoFillBackground(true);
  ApplyFont(this, definition.font, metrics);

  LoadControls(definition.controls, this, definition.font, metrics);

  std::vector<QWidget*> order;
  CollectTabOrder(this, order);
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  if (!order.empty()) order.front()->setFocus();

  resize(metrics.WindowSize(definition.clientWidth), metrics.WindowSize(definition.clientHeight));
  AlignControls(this);
  FitFonts(metrics);
}

void TForm::FitFonts(const screen::ScreenMetrics& metrics) {
  // Parents before their children, as the definition lists them: each container aligns its controls
  // before they are fitted, and a fitted font reaches the controls that inherit it.
  for (const LoadedControl& loaded : controls_) {
    AlignControls(loaded.control->Widget());
    loaded.control->FitFont(*loaded.definition, loaded.font, metrics);
  }
}

void TForm::Scale(const screen::ScreenMetrics& metrics) {
  metrics_ = metrics;
  ApplyFont(this, definition_.font, metrics);
  // Parents before their children, as the definition lists them, so that an inherited font is the new one.
  for (const LoadedControl& loaded : controls_) {
    loaded.control->ScaleFont(*loaded.definition, metrics);
    loaded.control->Scale(*loaded.definition, metrics);
  }
  if (!SizedByWindowManager()) {
    const QSize frame = BufferFrame();
    resize(metrics.WindowSize(definition_.clientWidth, frame.width()),
           metrics.WindowSize(definition_.clientHeight, frame.height()));
  }
  AlignControls(this);
  FitFonts(metrics);
}

void TForm::FitToScreen(const QMargins& frame, const std::vector<screen::Monitor>& monitors) {
  fittedFrame_ = frame;
  const screen::WindowFit fit = Fit(frame, monitors);
  if (!(fit.metrics.scaling == metrics_.scaling) || fit.metrics.pixelRatio != metrics_.pixelRatio) Scale(fit.metrics);
  if (!SizedByWindowManager()) move(fit.position);
}

void TForm::FollowPixelRatio() {
  // Only a window fitted to its screen; one loaded for a screen given keeps that screen's scale.
  if (!fitsScreen_ || controls_.empty() || !isWindow() || windowHandle() == nullptr) return;
  const qreal ratio = windowHandle()->devicePixelRatio();
  if (ratio == screenMetrics_.pixelRatio) return;
  screenMetrics_ = screen::MeasureScreen(DesignOf(definition_), screen(), startup::UserScaleFactor(), ratio);
  designedPosition_ =
      QPoint(screenMetrics_.ScreenPosition(definition_.left), screenMetrics_.ScreenPosition(definition_.top));
  FitToScreen(fittedFrame_, screen::MeasureMonitors());
}

QSize TForm::BufferFrame() const {
  if (windowHandle() == nullptr) return {};
  const QMargins frame = windowHandle()->frameMargins();
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

bool TForm::KeepWholeDevicePixels() {
  if (!isWindow() || windowHandle() == nullptr || SizedByWindowManager()) return false;
  const qreal ratio = windowHandle()->devicePixelRatio();
  const QSize frame = BufferFrame();
  const QSize whole(screen::WholeDeviceLengthWithin(width(), ratio, frame.width()),
                    screen::WholeDeviceLengthWithin(height(), ratio, frame.height()));
  if (whole == size()) return false;
  resize(whole);
  return true;
}

bool TForm::event(QEvent* event) {
  const bool handled = QWidget::event(event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // A compositor's fractional scale changes the ratio on the same screen, which Qt tells only from 6.6 on.
  if (event->type() == QEvent::DevicePixelRatioChange) FollowPixelRatio();
#endif
  return handled;
}

void TForm::KeepOnScreen() {
  if (placedWithFrame_ || !isWindow() || !isVisible()) return;
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  if (frame == client) return;
  placedWithFrame_ = true;
  const QMargins real(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                      frame.bottom() - client.bottom());
  if (fitsScreen_ && real != fittedFrame_) {
    FitToScreen(real, screen::MeasureMonitors());
    return;
  }
  const QPoint place = screen::PlaceOnScreen(designedPosition_, frame.size(),
                                             screen::WorkAreaAt(designedPosition_, screen::MeasureMonitors()));
  if (place != frame.topLeft()) move(place);
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The window's palette changes with the desktop's (and with its own setting, which Recolor makes).
  if (event->type() == QEvent::PaletteChange && !recoloring_ && !controls_.empty()) {
    recoloring_ = true;
    Recolor();
    recoloring_ = false;
  }
}

void TForm::Recolor() {
  // Each widget's colours came from the palette of the time, which a desktop turning dark changes.
  QPalette system = QApplication::palette(this);
  system.setColor(QPalette::Window, ColorOf(definition_.color, system));
  QPalette own = palette();
  own.setColor(QPalette::Window, system.color(QPalette::Window));
  setPalette(own);
  ApplyColor(this, definition_.font.color, system);
  for (const LoadedControl& loaded : controls_) {
    const ControlDefinition& control = *loaded.definition;
    if (control.font) ApplyColor(loaded.control->Widget(), control.font->color, system);
  }
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (windowHandle() != nullptr) {
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm::FollowPixelRatio, Qt::UniqueConnection);
  }
  FollowPixelRatio();
  // A frame the toolkit draws itself, as on Wayland, is there once the window is shown; no event tells of it.
  shown_.start(0);
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepOnScreen();
}

void TForm::LoadControls(const std::vector<ControlDefinition>& controls, QWidget* parent, const FontDefinition& font,
                         const screen::ScreenMetrics& metrics) {
  for (const ControlDefinition& definition : controls) {
    const FontDefinition drawnIn = definition.font.value_or(font);
    TControl* control = definition.control.MakeIn(*this, parent);
    control->Load(definition, metrics);
    controls_.push_back({&definition, drawnIn, control});
    LoadControls(definition.controls, control->Widget(), drawnIn, metrics);
  }
}

void TForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  PaintChildFrames(this, painter);
  PaintChildFocusRings(this, painter);
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (KeepWholeDevicePixels()) return;
  AlignControls(this);
  KeepOnScreen();
}

}  // namespace forms
