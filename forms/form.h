// A top-level window built from its definition, scaled to the screen, with its controls and handlers bound.
#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <type_traits>
#include <vector>

#include "forms/announcement.h"
#include "forms/control.h"
#include "forms/definition.h"
#include "screen/fit.h"
#include "screen/scaling.h"
#include "screen/work_area.h"

class QScreen;

namespace forms {

namespace detail {
// A member of a form that holds a control; the alias also reads the same to every clang-format.
template <class Form, class Kind>
using ControlMember = Kind* Form::*;
template <class Member>
struct MemberOf;
template <class Form, class Kind>
struct MemberOf<ControlMember<Form, Kind>> {
  using FormType = Form;
  using KindType = Kind;
};
}  // namespace detail

// Binds a control to the form's member that holds it and its clicks to a handler, as Bind<&TForm1::SearchBtn,
// &TForm1::SearchBtnClick>: a misspelt name, or a handler on a kind never clicked, fails to compile.
template <auto member, auto onClick = nullptr>
inline constexpr ControlBinding Bind{[](TForm& form, QWidget* parent) -> TControl* {
  using Form = typename detail::MemberOf<decltype(member)>::FormType;
  using Kind = typename detail::MemberOf<decltype(member)>::KindType;
  auto& owner = static_cast<Form&>(form);
  auto* control = new Kind(parent);
  owner.*member = control;
  if constexpr (!std::is_same_v<decltype(onClick), std::nullptr_t>) {
    QObject::connect(control, &Kind::clicked, &owner, [&owner, control] { (owner.*onClick)(control); });
  }
  return control;
}};

// How the definition's design pixels map to this screen, with the user's own scale factor.
screen::ScreenMetrics MeasureScreen(const FormDefinition& definition, const QScreen* screen);

// What screen readers are told of a form, its announcement and each control, whatever their classes' names.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // What the window is scaled to: the screen's own metrics, or smaller where it had to fit its monitor.
  const screen::ScreenMetrics& Metrics() const { return metrics_; }

  // Tells screen readers `text` without moving the focus or showing anything.
  void Announce(const QString& text);
  Announcement* LastAnnouncement() const { return announcement_; }

 protected:
  // Builds the window once, at the scale it opens at: smaller where, framed, it would not fit its work area.
  void Load(const FormDefinition& definition);
  // For a screen given, as tests need: the window keeps that screen's scale wherever it is shown.
  void Load(const FormDefinition& definition, const screen::ScreenMetrics& metrics);

  // The window and every control sized again for `metrics`, as if loaded for them.
  void Scale(const screen::ScreenMetrics& metrics);
  // The window's and each control's colours taken again from the desktop's palette.
  void Recolor();
  // Each control's font fitted to its text at the size it is shown.
  void FitFonts(const screen::ScreenMetrics& metrics);

  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The frames of its own controls (the panel's bevel), and the focus ring around one that shows the focus.
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct LoadedControl {
    const ControlDefinition* definition;  // in definition_
    FontDefinition font;                  // the font it draws in, its own or its parent's
    TControl* control;
  };

  void Measure(const FormDefinition& definition, const screen::ScreenMetrics& metrics);
  // The scale and place at which the window fits its monitor with `frame` around it (screen::FitWindow).
  screen::WindowFit Fit(const QMargins& frame, const std::vector<screen::Monitor>& monitors) const;
  void Build(const screen::ScreenMetrics& metrics);
  // Makes `controls` in `parent`, whose font is `font`, each before the controls it holds.
  void LoadControls(const std::vector<ControlDefinition>& controls, QWidget* parent, const FontDefinition& font,
                    const screen::ScreenMetrics& metrics);
  // Scales the window to fit its monitor with `frame` around it, and moves the frame's corner into place.
  void FitToScreen(const QMargins& frame, const std::vector<screen::Monitor>& monitors);
  // Lays the window out again, once, for a new pixel ratio; the boxes keep their text, caret and scrolling.
  void FollowPixelRatio();
  // Takes a size given to a window not maximised to the largest of whole device pixels within it; true if resized.
  bool KeepWholeDevicePixels();
  // A maximised or full-screen window keeps the size and place the window manager gave it.
  bool SizedByWindowManager() const { return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0; }
  // The window's frame across and down. On Wayland it is the one Qt draws, in the window's buffer; a window
  // manager's on X11 is not, but there the ratio is one and a margin changes no length.
  QSize BufferFrame() const;
  // Once the window manager's frame is known, fits the window again for it, or moves it back on the screen.
  void KeepOnScreen();

  FormDefinition definition_;
  std::vector<LoadedControl> controls_;
  screen::ScreenMetrics screenMetrics_;  // the scaling rule's for the screen, before any fitting
  screen::ScreenMetrics metrics_;        // what the window is scaled to
  bool fitsScreen_ = false;
  bool recoloring_ = false;
  QMargins fittedFrame_;
  QPoint designedPosition_;
  bool placedWithFrame_ = false;
  QTimer shown_;  // fires once the window is shown, when a frame the toolkit draws itself is there

  Announcement* announcement_ = nullptr;
};

}  // namespace forms
