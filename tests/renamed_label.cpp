// A plain Qt label that renames itself once shown (with --stay, stays as it is until closed), for the test
// of what Qt tells screen readers of it.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("Renamed"));
  label.setAccessibleName(QStringLiteral("first name"));
  label.show();
  if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) return application.exec();
  // Time for a listener to see the label before it changes, and for the change's event to go out.
  QTimer rename;
  QObject::connect(&rename, &QTimer::timeout, &label,
                   [&label] { label.setAccessibleName(QStringLiteral("second name")); });
  rename.setSingleShot(true);
  rename.start(1500);
  QTimer end;
  QObject::connect(&end, &QTimer::timeout, &application, &QApplication::quit);
  end.start(3000);
  return application.exec();
}
