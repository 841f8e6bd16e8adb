// Checks that the form layer takes over scaling from Qt and puts the environment back for later programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "startup/toolkit_scaling.h"

namespace {

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ScreenScale, TakesTheUsersFactorOnlyAsAPositiveFiniteNumber) {
  const struct {
    const char* value;
    double factor;
  } cases[] = {
      {nullptr, 1.0}, {"", 1.0},     {"1.25", 1.25}, {"2", 2.0},   {"0", 1.0},      {"-2", 1.0},
      {"abc", 1.0},   {"1.5x", 1.0}, {"inf", 1.0},   {"nan", 1.0}, {"1e-3", 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    EXPECT_DOUBLE_EQ(startup::ParseScaleFactor(c.value), c.factor);
  }
}

TEST(ScreenScale, TakesOverQtsScalingAndPutsTheEnvironmentBack) {
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  setenv("QT_SCREEN_SCALE_FACTORS", "2;1", 1);
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
  unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
  {
    startup::ToolkitScaling scaling;
    // What the application object will see while it is made.
    EXPECT_EQ(Get("QT_ENABLE_HIGHDPI_SCALING"), "0");
    EXPECT_EQ(Get("QT_SCALE_FACTOR"), std::nullopt);
    EXPECT_EQ(Get("QT_SCREEN_SCALE_FACTORS"), std::nullopt);
    EXPECT_DOUBLE_EQ(startup::UserScaleFactor(), 1.5);
    scaling.Restore();
    // What a browser started later inherits: the user's own settings.
    EXPECT_EQ(Get("QT_ENABLE_HIGHDPI_SCALING"), std::nullopt);
    EXPECT_EQ(Get("QT_SCALE_FACTOR"), "1.5");
    EXPECT_EQ(Get("QT_SCREEN_SCALE_FACTORS"), "2;1");
    EXPECT_EQ(Get("QT_SCALE_FACTOR_ROUNDING_POLICY"), std::nullopt);
  }
  EXPECT_EQ(Get("QT_SCALE_FACTOR"), "1.5");
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  startup::ToolkitScaling unset;
  EXPECT_DOUBLE_EQ(startup::UserScaleFactor(), 1.0);
}

}  // namespace
