// A top-level window built from its definition, scaled to the screen, with handlers bound by name.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "forms/controls.h"
#include "forms/definition.h"
#include "forms/scaling.h"

namespace forms {

// A handler takes the control that raised the event.
using EventHandler = std::function<void(QObject* sender)>;
using HandlerTable = std::map<std::string, EventHandler, std::less<>>;

// How design pixels become widget pixels on one screen.
struct ScreenMetrics {
  Scaling scaling;
  qreal pixelRatio = 1.0;  // device pixels per widget pixel

  // A design size scaled to the screen, in widget pixels.
  int Size(int design) const { return qRound(scaling.Scale(design) / pixelRatio); }
  // A design position on the screen itself, which follows the pixel ratio only.
  int ScreenPosition(int design) const { return qRound(design / pixelRatio); }
  // A design font height scaled to the screen, in widget pixels; may be fractional. Rounded down in
  // device pixels, so that text never outgrows the boxes it was laid out to fit, which round to nearest.
  qreal FontPixels(int design) const { return scaling.ScaleDown(design) / pixelRatio; }
};

// The screen's metrics for a definition, from the base font's text heights on this system.
ScreenMetrics MetricsFor(const FormDefinition& definition, int screenPixelsPerInch, qreal pixelRatio);

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  template <class Control>
  Control* FindControl(const QString& name) const {
    return findChild<Control*>(name);
  }

 protected:
  // Builds the window from its definition for the screen it opens on; a handler named in the
  // definition but missing from the table leaves that event unhandled.
  void Load(const FormDefinition& definition, const HandlerTable& handlers);
  void Load(const FormDefinition& definition, const HandlerTable& handlers, const ScreenMetrics& metrics);

  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The available area of the screen that holds the designed position.
  QRect AvailableArea() const;
  // Once the window manager's frame is known, moves the window as little as keeps it all on the screen.
  void KeepOnScreen();

  QPoint designedPosition_;
  bool placedWithFrame_ = false;
};

}  // namespace forms
