// The base of every control kind: what the form's loader asks of a control, each kind answering for itself.
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

#include "forms/definition.h"
#include "screen/scaling.h"

class QAccessibleInterface;
class QKeyEvent;

namespace forms {

// The frame a control's container paints around it: a line of whole device pixels along the inside of its
// edge (screen::DeviceLineWidth), `topLeft` above and to the left and `bottomRight` below and to the
// right, and the rest of the band between its edge and its contents in `field`, where it has one.
struct ControlFrame {
  QColor topLeft;
  QColor bottomRight;
  std::optional<QColor> field;
};

class TControl {
 public:
  virtual ~TControl() = default;

  // The control's own widget: every control is one.
  virtual QWidget* Widget() = 0;

  // Sets up what is common to all kinds (name, cursor, focus, accessible texts), then what the kind itself
  // takes from its definition, then scales it to the screen.
  void Load(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);

  // Gives the control its own font at the scaling rule's size, or its parent's where it has none of its own.
  void ScaleFont(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  // Places and sizes the control for the screen. A window scaled again calls this after ScaleFont.
  virtual void Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  // Once the control has the size it is shown at (aligned controls get theirs from their container), its
  // font becomes the largest, at most the rule's, at which its text fits (TextFits). `font` is the font it
  // draws in: its own, or the one it has from its parent.
  void FitFont(const ControlDefinition& definition, const FontDefinition& font, const screen::ScreenMetrics& metrics);

  // What a screen reader is told this control is; none: what Qt says of its widget class.
  virtual QAccessibleInterface* CreateAccessible() { return nullptr; }

  // Whether the control draws its own focus ring; else its container draws it on the face around it.
  virtual bool MarksOwnFocus() const { return false; }

  // The frame its container paints around it, none where it has none. A control draws no frame of its own:
  // its painting is clipped to the device pixels Qt rounds its edges to, which at a fractional pixel ratio
  // can fall one short of those the frame's line stands on.
  virtual std::optional<ControlFrame> Frame() const { return std::nullopt; }

  Align align = Align::None;
  std::optional<int> tabOrder;

 protected:
  virtual void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  virtual Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const;
  // Whether every text the control is ever given shows whole in `font` at its present size: each line on
  // one line, nothing cut off. A control without text fits any font.
  virtual bool TextFits(const ControlDefinition& definition, const QFont& font) const;
};

// Lays out a container's aligned children: bottom ones along the lower edge in creation order, then
// client-aligned ones over what is left. Children aligned to nothing keep their place and size.
void AlignControls(QWidget* container);

// Enter, Return and, where `spaceToo`, Space, with no modifier but the keypad's own: the keys that
// activate a focused control.
bool IsActivationKey(const QKeyEvent* event, bool spaceToo);

// Sets a widget's font and its text colour from a definition, scaled to the screen.
void ApplyFont(QWidget* widget, const FontDefinition& definition, const screen::ScreenMetrics& metrics);

}  // namespace forms
