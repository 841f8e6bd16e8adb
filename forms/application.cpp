// Application start-up and the loop.
#include "forms/application.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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

// An icon embedded in the program.
QImage ReadIcon(const QString& path) {
  // Read as the PNG it is: finding out the format would load every installed image plugin to ask it.
  QImageReader reader(path, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// Qt 6.4's bridge reads the desktop's accessibility setting once, as it starts, and never again: a screen
// reader turned on later, which turns the setting on, finds no window. Kept on instead, the bridge comes up
// wherever there is an accessibility bus, as 6.8's does on X11; 6.8 follows the setting besides. The test of
// Qt's accessibility bridge shows which the Qt built with does; the releases between are not known.
void FollowLaterScreenReaders() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  startup::SetVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
#endif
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
  FollowLaterScreenReaders();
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
  QIcon embedded;
  // The folder holds the icon's sizes and nothing else.
  QDirIterator icons(QString::fromLatin1(info_.iconDirectory), QDir::Files);
  while (icons.hasNext()) embedded.addPixmap(QPixmap::fromImage(ReadIcon(icons.next())));
  // The embedded icon is the installed one; looking it up in the icon theme would only cost start-up time.
  QApplication::setWindowIcon(embedded);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  mainForm_->show();
  return QApplication::exec();
}

}  // namespace forms
