// Runs widget tests under Qt's offscreen platform with the program's own application set-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "forms/application.h"
#include "ui/app_info.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  forms::KeepLargeBuffersInTheirOwnMappings();
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  return RUN_ALL_TESTS();
}
