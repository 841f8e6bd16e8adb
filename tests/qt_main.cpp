// Runs widget tests under Qt's offscreen platform with the program's own application set-up, and a
// stand-in for the desktop's opener.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "forms/application.h"
#include "tests/opener_stand_in.h"
#include "tests/scratch_directory.h"
#include "ui/app_info.h"

namespace kelbast::testing {

const OpenerStandIn& ApplicationOpener() {
  static const OpenerStandIn opener;
  return opener;
}

}  // namespace kelbast::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every file the run makes lands in one folder that goes with it, even those of a copy of the program a
  // death test ends before it can tidy up. Static, so that it outlives the opener's folder inside it.
  static const kelbast::testing::ScratchDirectory scratch;
  if (!scratch.Path().empty()) setenv("TMPDIR", scratch.Path().c_str(), 1);
  // Set before the application keeps the environment, as the program's own changes are.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The stand-in is the only opener the window can find: no test ever starts the desktop's own.
  setenv("PATH", kelbast::testing::ApplicationOpener().Directory().c_str(), 1);
  // Qt keeps per-user files in a private runtime folder and warns at each start without one, which runs
  // outside a desktop session (CTest's listing of the tests, CI, a package build) have; they get a fresh
  // folder for the run.
  std::optional<QTemporaryDir> runtime;
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    runtime.emplace();
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()).constData(), 1);
  }
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  return RUN_ALL_TESTS();
}
