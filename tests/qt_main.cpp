// Runs widget tests under Qt's offscreen platform with the program's own application set-up, and a
// stand-in for the desktop's opener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "forms/application.h"
#include "tests/opener_stand_in.h"
#include "ui/app_info.h"

namespace kelbast::testing {

const OpenerStandIn& ApplicationOpener() {
  static const OpenerStandIn opener;
  return opener;
}

}  // namespace kelbast::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Set before the application keeps the environment, as the program's own changes are.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* path = std::getenv("PATH");
  setenv("PATH", (kelbast::testing::ApplicationOpener().Directory() + ":" + (path != nullptr ? path : "")).c_str(), 1);
  forms::KeepLargeBuffersInTheirOwnMappings();
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  return RUN_ALL_TESTS();
}
