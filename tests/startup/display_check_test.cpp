// The program started without a usable display: one line naming the cause, and status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/scratch_directory.h"

namespace startup {
namespace {

class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(runtimeDir.empty()); }

  // A session bus address that leads nowhere, so that no test starts a bus of its own.
  std::vector<std::string> Environment(std::vector<std::string> variables) const {
    variables.emplace_back("PATH=/usr/bin:/bin");
    variables.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtimeDir + "/no-bus");
    return variables;
  }

  kelbast::testing::ScratchDirectory scratch;
  const std::string& runtimeDir = scratch.Path();
};

TEST_F(NoDisplay, OneLineNamingTheCauseAndStatusOne) {
  const std::string dead = "DISPLAY=:59173";  // no X server listens there
  struct Case {
    std::vector<std::string> variables;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      // Left to Qt, libwayland would print a line of its own about the missing runtime directory.
      {{"XDG_SESSION_TYPE=wayland"}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{dead}, "no display could be opened with DISPLAY=\":59173\""},
      {{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=" + runtimeDir, dead},
       "no display could be opened with DISPLAY=\":59173\""},
      {{"WAYLAND_DISPLAY=nosuch", "XDG_RUNTIME_DIR=" + runtimeDir},
       "no display could be opened with WAYLAND_DISPLAY=\"nosuch\""},
      {{"QT_QPA_PLATFORM=nosuch"}, "no display could be opened with QT_QPA_PLATFORM=\"nosuch\""},
      // A platform that starts with no screen at all.
      {{"QT_QPA_PLATFORM=linuxfb:fb=/dev/kelbast-no-frame-buffer"}, "the display has no screen"},
      {{"QT_QPA_PLATFORM=nosuch;xcb", dead},
       "no display could be opened with QT_QPA_PLATFORM=\"nosuch;xcb\", DISPLAY=\":59173\""},
  };
  for (const Case& c : cases) {
    const kelbast::testing::ProgramRun run =
        kelbast::testing::RunProgram(KELBAST_PROGRAM, Environment(c.variables), 20);
    EXPECT_FALSE(run.stillRunning) << c.cause;
    EXPECT_EQ(run.status, 1) << c.cause;
    EXPECT_EQ(run.err, "kelbast: cannot show the window: " + c.cause + "\n");
    EXPECT_EQ(run.out, "") << c.cause;
  }
}

TEST_F(NoDisplay, PlatformsNeedingNoDisplayStillStart) {
  const kelbast::testing::ProgramRun run = kelbast::testing::RunProgram(
      KELBAST_PROGRAM, Environment({"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtimeDir}), 3);
  EXPECT_TRUE(run.stillRunning) << run.err;
  EXPECT_EQ(run.err.find("cannot show the window"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace startup
