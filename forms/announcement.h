// An announcement: a message for screen readers alone, which they present as it appears, wherever the focus is.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

namespace forms {

// Nothing on screen: to screen readers, a notification of its window from being shown until the next message.
class Announcement : public QObject {
  Q_OBJECT

 public:
  explicit Announcement(QObject* window);

  // Shows `text` in place of the last message; screen readers present it once, the same text again too.
  void Show(const QString& text);
  bool Shown() const { return shown_; }
  const QString& Text() const { return text_; }

  QAccessibleInterface* CreateAccessible();

 private:
  QString text_;
  bool shown_ = false;
};

}  // namespace forms
