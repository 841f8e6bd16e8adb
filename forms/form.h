// A top-level window built from its definition, scaled to the screen, with its controls and handlers bound.
#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accessibility/announcement.h"
#include "forms/control.h"
#include "forms/definition.h"
#include "screen/fit.h"
#include "screen/scaling.h"
#include "screen/work_area.h"

class QScreen;

namespace forms {

// A handler takes the control that raised the event.
using EventHandler = std::function<void(QObject* sender)>;

// What a form's definition is bound to, by name: each control to one of the form's members, each click
// handler to one of its member functions.
struct FormBindings {
  // Stores the control in its member; false when the member holds another kind of control.
  std::map<std::string, std::function<bool(TControl*)>, std::less<>> controls;
  std::map<std::string, EventHandler, std::less<>> handlers;
  std::vector<std::string> problems;  // names bound twice
};

// Writes a form's bindings beside the members they fill, each name once:
//   Bind(this).Control("Memo1", &TForm1::Memo1).Handler("SearchBtnClick", &TForm1::SearchBtnClick)
template <class Form>
class Bind {
 public:
  explicit Bind(Form* form) : form_(form) {}

  // A member of the form that holds a control; the alias also reads the same to every clang-format.
  template <class Kind>
  using ControlMember = Kind* Form::*;

  template <class Kind>
  Bind& Control(const std::string& name, ControlMember<Kind> member) {
    Form* form = form_;
    const auto bind = [form, member](TControl* control) {
      auto* typed = dynamic_cast<Kind*>(control);
      form->*member = typed;
      return typed != nullptr;
    };
    if (!bindings_.controls.emplace(name, bind).second) bindings_.problems.push_back(name + ": bound twice");
    return *this;
  }

  Bind& Handler(const std::string& name, void (Form::*handler)(QObject* sender)) {
    Form* form = form_;
    const auto call = [form, handler](QObject* sender) { (form->*handler)(sender); };
    if (!bindings_.handlers.emplace(name, call).second) bindings_.problems.push_back(name + ": bound twice");
    return *this;
  }

  operator FormBindings() const { return bindings_; }

 private:
  Form* form_;
  FormBindings bindings_;
};

// How the definition's design pixels map to this screen, with the user's own scale factor.
screen::ScreenMetrics MeasureScreen(const FormDefinition& definition, const QScreen* screen);

// The form layer's accessibility factory for Qt: what screen readers are told of a form (a window), its
// announcement, and each control (what its kind says, else Qt's own), whatever their classes are called.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // What the last Load found wrong with the definition or the bindings, one sentence each, naming the
  // control. Loading carries on past each: a control whose parent is missing is left out, an unbound
  // one stays unreachable from the form's members, a click handler that is not bound is not called.
  const std::vector<std::string>& LoadProblems() const { return problems_; }

  // What the window is scaled to: the screen's own metrics, or smaller where it had to fit its monitor.
  const screen::ScreenMetrics& Metrics() const { return metrics_; }

  // Tells screen readers `text` without moving the focus or showing anything.
  void Announce(const QString& text);
  // The form's announcement, none before its first.
  accessibility::Announcement* Announcement() const { return announcement_; }

 protected:
  // Builds the window from its definition for the screen it opens on, once, at the scale it opens at: where
  // the window, with the frame the window manager gives it, would not fit its monitor's work area at the
  // screen's scale, at the largest that fits (screen::FitWindow). Where it may not fit even with a common
  // frame, the frame is asked of the window manager before the window is first shown.
  void Load(const FormDefinition& definition, const FormBindings& bindings);
  // For a screen given, as tests need: the window keeps that screen's scale wherever it is shown.
  void Load(const FormDefinition& definition, const FormBindings& bindings, const screen::ScreenMetrics& metrics);

  // The window and every control sized again for `metrics`, as if loaded for them.
  void Scale(const screen::ScreenMetrics& metrics);
  // The window's and each control's colours taken again from the desktop's palette.
  void Recolor();
  // Each control's font fitted to its text at the size it is shown.
  void FitFonts(const screen::ScreenMetrics& metrics);

  void changeEvent(QEvent* event) override;
  // Follows the window's own pixel ratio, which the compositor can change while it is shown.
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The frames of its own controls (the panel's bevel), and the focus ring around one that shows the focus.
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct LoadedControl {
    std::size_t index;    // in definition_.controls
    FontDefinition font;  // the font it draws in, its own or its parent's
    TControl* control;
  };

  // Takes the definition and the screen's own metrics, before anything is built.
  void Measure(const FormDefinition& definition, const screen::ScreenMetrics& metrics);
  // The scale and place at which the window fits its monitor with `frame` around it (screen::FitWindow).
  screen::WindowFit Fit(const QMargins& frame, const std::vector<screen::Monitor>& monitors) const;
  // Makes the window and its controls from the definition at `metrics`.
  void Build(const FormBindings& bindings, const screen::ScreenMetrics& metrics);
  // Loads the definition's control at `index`; `loaded` gives each control loaded so far, by name, its
  // place in controls_.
  void LoadControl(std::size_t index, const FormBindings& bindings, const screen::ScreenMetrics& metrics,
                   std::map<std::string, std::size_t, std::less<>>& loaded);
  // Scales the window to fit its monitor with `frame` around it, and moves the frame's corner into place.
  void FitToScreen(const QMargins& frame, const std::vector<screen::Monitor>& monitors);
  // Where the window's own pixel ratio is not the one it was laid out for (on Wayland the compositor gives
  // it one once it is shown, fractional where the desktop's scale is, and another when the scale changes
  // or the window moves to another output), the window laid out again for it, once; the boxes keep their
  // text, caret and scrolling.
  void FollowPixelRatio();
  // A size the compositor or the user gives a window that is neither maximised nor full screen taken to
  // the largest within it of whole device pixels (screen::WholeDeviceLengthWithin), as a compositor that
  // keeps a window's size in its own pixels across a change of scale may give it another, and a tile of
  // the screen is never overrun; true where it resized.
  bool KeepWholeDevicePixels();
  // Once the window manager's frame is known: the window fitted again where the frame is not the one it was
  // fitted for, else moved as little as keeps it all on the screen.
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

  std::vector<std::string> problems_;
  accessibility::Announcement* announcement_ = nullptr;
};

}  // namespace forms
