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

// The frame a container paints around a control: a line of whole device pixels inside its edge, `topLeft`
// above and left, `bottomRight` below and right, and `field`, where given, over the band up to its contents.
struct ControlFrame {
  QColor topLeft;
  QColor bottomRight;
  std::optional<QColor> field;
};

class TControl {
 public:
  virtual ~TControl() = default;

  virtual QWidget* Widget() = 0;

  // Sets up what all kinds share (name, cursor, focus, accessible texts), then the kind's own, then scales it.
  void Load(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);

  // Gives the control its own font at the scaling rule's size, or its parent's where it has none of its own.
  void ScaleFont(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  // Places and sizes the control for the screen. A window scaled again calls this after ScaleFont.
  virtual void Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  // Once sized, makes its font (`font`, its own or its parent's) the largest, at most the rule's, that fits it.
  void FitFont(const ControlDefinition& definition, const FontDefinition& font, const screen::ScreenMetrics& metrics);

  // What a screen reader is told this control is; none: what Qt says of its widget class.
  virtual QAccessibleInterface* CreateAccessible() { return nullptr; }

  // Whether the control draws its own focus ring; else its container draws it on the face around it.
  virtual bool MarksOwnFocus() const { return false; }

  // The frame its container paints around it, if any: a control's own painting is clipped where Qt rounds
  // its edges, which at a fractional pixel ratio can fall a device pixel short of the frame's line.
  virtual std::optional<ControlFrame> Frame() const { return std::nullopt; }

  Align align = Align::None;
  std::optional<int> tabOrder;

 protected:
  virtual void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics);
  virtual Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const;
  // Whether every text the control is ever given shows whole, each line on one line, in `font` at its size.
  virtual bool TextFits(const ControlDefinition& definition, const QFont& font) const;
};

// Lays out a container's aligned children: bottom ones along the lower edge in creation order, then
// client-aligned ones over what is left. Children aligned to nothing keep their place and size.
void AlignControls(QWidget* container);

// Whether the key activates a focused control: Enter, Return and, where `spaceToo`, Space, unmodified.
bool IsActivationKey(const QKeyEvent* event, bool spaceToo);

// Sets a widget's font and its text colour from a definition, scaled to the screen.
void ApplyFont(QWidget* widget, const FontDefinition& definition, const screen::ScreenMetrics& metrics);

}  // namespace forms
