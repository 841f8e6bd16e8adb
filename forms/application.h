// The application object: owns Qt's application and the program's forms, and runs the event loop.
#pragma once

#include <QApplication>
#include <QImage>

#include <memory>
#include <vector>

#include "forms/form.h"

namespace forms {

// The first step of start-up, before Qt allocates anything: large buffers, such as a window's backing
// store, get mappings of their own, so that the memory of a window made smaller goes back to the system.
// Without it a long session of resizes keeps the largest window's buffers for good.
void KeepLargeBuffersInTheirOwnMappings();

// An embedded picture in the form the window icon is kept in, an uncompressed resource holding a
// top-down 32-bit BMP with an alpha channel (as tools/make_assets writes it): its pixels are used where
// they lie in the program, without decoding or copying them, so the resource must be one compiled into
// the program, which lasts as long as it does. Any other BMP is read with Qt's reader.
QImage EmbeddedBmp(const QString& path);
// The same BMP's pixels over `bytes` themselves, or a null image where the bytes hold anything else.
QImage WrappedBmpPixels(const uchar* bytes, qint64 size);

struct ApplicationInfo {
  const char* name;             // the program's name, as its executable is called
  const char* displayName;      // the name people see
  const char* desktopFileName;  // the application id its desktop entry is named by
  const char* version;
  const char* iconDirectory;  // resource folder holding the window icon's BMPs and nothing else
};

class TApplication {
 public:
  // Qt is handed the program's name and no other arguments: the program reads no command line.
  explicit TApplication(const ApplicationInfo& info);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Font stand-ins, the window icon and what screen readers are told about our controls.
  void Initialize();

  // Creates a form that the application owns; the first one created is the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main window and runs the loop until it is closed; returns the loop's exit status.
  int Run();

 private:
  ApplicationInfo info_;
  std::unique_ptr<QApplication> qt_;
  std::vector<std::unique_ptr<TForm>> forms_;  // destroyed before Qt's application object
  TForm* mainForm_ = nullptr;
};

}  // namespace forms
