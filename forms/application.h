// The application object: owns Qt's application and the program's forms, and runs the event loop.
#pragma once

#include <QApplication>

#include <memory>
#include <vector>

#include "forms/form.h"

namespace forms {

// What loading a form found wrong with its definition, which the program itself never reports: an assertion
// in a debug build, a warning in a build with KELBAST_LOAD_WARNINGS (the checks' own), where the tests see it.
void ReportLoadProblems(const TForm& form);

struct ApplicationInfo {
  const char* name;             // the program's name, as its executable is called
  const char* displayName;      // the name people see
  const char* desktopFileName;  // the application id its desktop entry is named by
  const char* version;
  const char* iconDirectory;  // resource folder holding the window icon's PNGs and nothing else
};

class TApplication {
 public:
  // Qt is handed the program's name and no other arguments: the program reads no command line.
  explicit TApplication(const ApplicationInfo& info);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Font stand-ins and what screen readers are told about our controls.
  void Initialize();

  // Creates a form that the application owns; the first one created is the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    ReportLoadProblems(*form);
    reference = form.get();
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main window, its icon given once it is drawn, and runs the loop until it is closed; returns
  // the loop's exit status.
  int Run();

 private:
  ApplicationInfo info_;
  std::unique_ptr<QApplication> qt_;
  std::vector<std::unique_ptr<TForm>> forms_;  // destroyed before Qt's application object
  TForm* mainForm_ = nullptr;
};

}  // namespace forms
