// The application object: owns Qt's application and the program's main window, and runs the event loop.
#pragma once

#include <QApplication>

#include <memory>

#include "forms/form.h"

namespace forms {

struct ApplicationInfo {
  const char* name;             // the program's name, as its executable is called
  const char* displayName;      // the name people see
  const char* desktopFileName;  // the application id its desktop entry is named by
  const char* version;
  const char* iconDirectory;  // resource folder holding the window icon's PNGs and nothing else
};

class TApplication {
 public:
  // Qt gets the program's name and no other arguments. Where the program cannot start (too little address
  // space, no display), it ends here with one line on standard error and status 1.
  explicit TApplication(const ApplicationInfo& info);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Font stand-ins and what screen readers are told about our controls.
  void Initialize();

  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    mainForm_ = std::move(form);
  }

  // Shows the main window, its icon given once it is drawn, and runs the loop until it is closed.
  int Run();

 private:
  ApplicationInfo info_;
  std::unique_ptr<QApplication> qt_;
  std::unique_ptr<TForm> mainForm_;  // destroyed before Qt's application object
};

}  // namespace forms
