// The announcement's accessible notification and the events that make screen readers present it.
#include "forms/announcement.h"

#include <QAccessible>
#include <QAccessibleObject>

namespace forms {
namespace {

class AccessibleAnnouncement : public QAccessibleObject {
 public:
  explicit AccessibleAnnouncement(Announcement* announcement) : QAccessibleObject(announcement) {}

  // Screen readers speak a notification as it is shown, where an alert may go unsaid (tests/orca_test.sh).
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !Message()->Shown();
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? Message()->Text() : QString();
  }
  QRect rect() const override { return {}; }

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

 private:
  const Announcement* Message() const { return static_cast<const Announcement*>(object()); }
};

}  // namespace

Announcement::Announcement(QObject* window) : QObject(window) {}

QAccessibleInterface* Announcement::CreateAccessible() { return new AccessibleAnnouncement(this); }

void Announcement::Show(const QString& text) {
  // Screen readers present a notification as it becomes showing, so the last one is hidden first and the
  // same text is news again. A renamed label would not do: screen readers speak a new name only for the
  // focus, and some Qt releases send the object in its place (tests/qt_accessibility_test.sh).
  if (shown_) {
    shown_ = false;
    QAccessibleEvent hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
  }
  text_ = text;
  shown_ = true;
  QAccessibleEvent show(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&show);
}

}  // namespace forms
