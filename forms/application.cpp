// Application start-up and the loop.
#include "forms/application.h"

#include <QAccessible>
#include <QFont>

#include "forms/window_icon.h"
#include "startup/address_space.h"
#include "startup/bus_guards.h"
#include "startup/display_check.h"
#include "startup/environment.h"
#include "startup/toolkit_scaling.h"

namespace forms {
namespace {

int argumentCount = 1;
char programName[64] = "kelbast";
char* arguments[] = {programName, nullptr};

// The font families that stand in where a definition's family is not installed.
void InstallFontSubstitutes() {
  // Liberation Sans has Arial's metrics, so texts wrap and fit as they were laid out.
  QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
}

}  // namespace

void ReportLoadProblems(const TForm& form) {
  for ([[maybe_unused]] const std::string& problem : form.LoadProblems()) {
#if defined(KELBAST_WARN_ON_LOAD_PROBLEMS)
    qWarning("%s: %s", qPrintable(form.objectName()), problem.c_str());
#endif
    Q_ASSERT_X(false, "the window's definition", problem.c_str());
  }
}

TApplication::TApplication(const ApplicationInfo& info) : info_(info) {
  qstrncpy(programName, info.name, sizeof programName);
  QApplication::setApplicationName(QString::fromLatin1(info.name));
  QApplication::setApplicationDisplayName(QString::fromLatin1(info.displayName));
  QApplication::setApplicationVersion(QString::fromLatin1(info.version));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(info.desktopFileName));
  startup::ExitWithoutAddressSpace(info.name);
  // Every change to the environment comes first, before Qt's application object starts its threads.
  startup::KeepUserEnvironment();
  startup::ExitWithoutDisplay(info.name);
  startup::TurnOffToolkitScaling();
  startup::AvoidSilentBuses();
  const startup::DisplayGuard display(info.name);
  qt_ = std::make_unique<QApplication>(argumentCount, arguments);
  // A platform can start with no screen at all (a frame buffer that is not there): nowhere to show the
  // window. Qt's messages on the way are still held, and go with the program.
  if (QGuiApplication::primaryScreen() == nullptr) startup::CannotShowTheWindow(info.name, "the display has no screen");
}

TApplication::~TApplication() { forms_.clear(); }

void TApplication::Initialize() {
  InstallFontSubstitutes();
  QAccessible::installFactory(&AccessibleFactory);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  SetWindowIconOnceDrawn(*mainForm_, info_.iconDirectory);
  mainForm_->show();
  return QApplication::exec();
}

}  // namespace forms
