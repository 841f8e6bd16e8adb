// Checks that start-up takes scaling over from Qt and keeps the user's settings for later programs.
#include "startup/toolkit_scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "startup/environment.h"

namespace startup {
namespace {

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ToolkitScaling, TakesTheUsersFactorOnlyAsAPositiveFiniteNumber) {
  const struct {
    const char* value;
    double factor;
  } cases[] = {
      {nullptr, 1.0}, {"", 1.0},     {"1.25", 1.25}, {"2", 2.0},   {"0", 1.0},      {"-2", 1.0},
      {"abc", 1.0},   {"1.5x", 1.0}, {"inf", 1.0},   {"nan", 1.0}, {"1e-3", 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    EXPECT_DOUBLE_EQ(ParseScaleFactor(c.value), c.factor);
  }
}

TEST(ToolkitScaling, TurnsQtsScalingOffForThisProcessAndKeepsTheUsersSettings) {
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  setenv("QT_SCREEN_SCALE_FACTORS", "2;1", 1);
  setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough", 1);
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
  KeepUserEnvironment();
  TurnOffToolkitScaling();
  // What the application object will see.
  EXPECT_EQ(Get("QT_ENABLE_HIGHDPI_SCALING"), "0");
  EXPECT_EQ(Get("QT_SCALE_FACTOR"), std::nullopt);
  EXPECT_EQ(Get("QT_SCREEN_SCALE_FACTORS"), std::nullopt);
  EXPECT_EQ(Get("QT_SCALE_FACTOR_ROUNDING_POLICY"), std::nullopt);
  // The user's factor still scales the window, and a browser started later gets the user's own settings.
  EXPECT_DOUBLE_EQ(UserScaleFactor(), 1.5);
  EXPECT_EQ(UserVariable("QT_SCALE_FACTOR"), "1.5");
  EXPECT_EQ(UserVariable("QT_SCREEN_SCALE_FACTORS"), "2;1");
  EXPECT_EQ(UserVariable("QT_SCALE_FACTOR_ROUNDING_POLICY"), "PassThrough");
  EXPECT_EQ(UserVariable("QT_ENABLE_HIGHDPI_SCALING"), std::nullopt);

  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
  KeepUserEnvironment();
  EXPECT_DOUBLE_EQ(UserScaleFactor(), 1.0);
}

}  // namespace
}  // namespace startup
