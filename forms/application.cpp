// Application start-up and the loop.
#include "forms/application.h"

#include <QAccessible>
#include <QFont>

#include <unistd.h>

#include <string>

#include "forms/window_icon.h"
#include "startup/bus_guards.h"
#include "startup/display_check.h"
#include "startup/environment.h"
#include "startup/limits.h"
#include "startup/toolkit_scaling.h"

namespace forms {
namespace {

int argumentCount = 1;
char programName[64] = "kelbast";
char* arguments[] = {programName, nullptr};

void InstallFontSubstitutes() {
  // Liberation Sans has Arial's metrics, so texts wrap and fit as they were laid out.
  QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
}

// Ends the program before its window is shown: one line on standard error and status 1, written straight to
// the descriptor and past every exit handler, as Qt may be half-built.
[[noreturn]] void CannotStart(const std::string& reason) {
  const std::string line = std::string(programName) + ": " + reason + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(1);
}

// This Qt reads the desktop's accessibility setting only as it starts, missing a screen reader turned on
// later, so its bridge is kept on wherever there is an accessibility bus (tests/qt_accessibility_test.sh).
void FollowLaterScreenReaders() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  startup::SetVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
#endif
}

}  // namespace

TApplication::TApplication(const ApplicationInfo& info) : info_(info) {
  qstrncpy(programName, info.name, sizeof programName);
  QApplication::setApplicationName(QString::fromLatin1(info.name));
  QApplication::setApplicationDisplayName(QString::fromLatin1(info.displayName));
  QApplication::setApplicationVersion(QString::fromLatin1(info.version));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(info.desktopFileName));
  // Before Qt's application object starts its threads: every check, and every change to the environment.
  if (const auto reason = startup::LimitShortfall()) CannotStart(*reason);
  startup::KeepTheAllocatorWithinTheLimit();
  startup::KeepUserEnvironment();
  if (const auto reason = startup::MissingDisplay()) CannotStart(*reason);
  startup::TurnOffToolkitScaling();
  // Waits up to startup::kBusPatience, however many buses are silent.
  startup::AvoidSilentBuses();
  FollowLaterScreenReaders();
  const startup::DisplayGuard display(&CannotStart);
  qt_ = std::make_unique<QApplication>(argumentCount, arguments);
  // A platform can start with no screen at all, such as a frame buffer that is not there.
  if (QGuiApplication::primaryScreen() == nullptr) CannotStart("cannot show the window: the display has no screen");
}

void TApplication::Initialize() {
  InstallFontSubstitutes();
  QAccessible::installFactory(&AccessibleFactory);
}

int TApplication::Run() {
  if (!mainForm_) return 0;
  SetWindowIconOnceDrawn(*mainForm_, info_.iconDirectory);
  mainForm_->show();
  return QApplication::exec();
}

}  // namespace forms
