// The platform Qt would pick, and the program started without a usable display: one line, status 1.
#include "startup/display_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/scratch_directory.h"

namespace startup {
namespace {

using Names = std::vector<std::string>;

TEST(PlatformCandidates, PicksAsQtDoes) {
  struct Case {
    PlatformEnvironment environment;
    Names expected;
  };
  const Case cases[] = {
      {{}, {"xcb"}},
      {{.sessionType = "x11", .display = ":0"}, {"xcb"}},
      {{.sessionType = "wayland"}, {"wayland", "xcb"}},
      {{.sessionType = "Wayland"}, {"xcb"}},  // compared exactly
      {{.sessionType = "tty", .waylandDisplay = "wayland-1"}, {"wayland", "xcb"}},
      {{.waylandDisplay = ""}, {"wayland", "xcb"}},  // set, if empty
      {{.qpaPlatform = "", .sessionType = "wayland"}, {"wayland", "xcb"}},
      {{.qpaPlatform = "offscreen", .sessionType = "wayland"}, {"offscreen"}},
      {{.qpaPlatform = "xcb:nograb=1;wayland"}, {"xcb", "wayland"}},
      {{.qpaPlatform = "foo;;bar;"}, {"foo", "bar"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlatformCandidates(c.environment), c.expected);
}

TEST(NoPlatformCanStart, OnlyWhereNothingCouldConnect) {
  const auto socketAt = [](const std::string& path) { return path == "/run/user/1000/wayland-0"; };
  struct Case {
    PlatformEnvironment environment;
    bool hopeless;
  };
  const Case cases[] = {
      {{}, true},
      {{.display = ""}, true},
      {{.display = ":0"}, false},
      {{.sessionType = "wayland", .runtimeDir = "/run/user/1000"}, false},
      {{.sessionType = "wayland", .waylandDisplay = "wayland-1", .runtimeDir = "/run/user/1000"}, true},
      {{.sessionType = "wayland", .waylandDisplay = "/run/user/1000/wayland-0"}, false},
      {{.sessionType = "wayland"}, true},  // no runtime directory to look in
      {{.qpaPlatform = "offscreen"}, false},
      {{.qpaPlatform = "nosuch"}, false},  // only Qt knows its plugins
      {{.qpaPlatform = ";"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoPlatformCanStart(c.environment, socketAt), c.hopeless)
        << PlatformCandidates(c.environment).size() << " candidates";
  }
}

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
      {{"DISPLAY=", "WAYLAND_DISPLAY="}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      // Left to Qt, libwayland would print a line of its own about the missing runtime directory.
      {{"XDG_SESSION_TYPE=wayland"}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{dead}, "the X display \":59173\" does not answer"},
      {{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=" + runtimeDir, dead},
       "WAYLAND_DISPLAY is not set; the X display \":59173\" does not answer"},
      {{"WAYLAND_DISPLAY=nosuch", "XDG_RUNTIME_DIR=" + runtimeDir},
       "the Wayland display \"nosuch\" does not answer; DISPLAY is not set"},
      {{"QT_QPA_PLATFORM=nosuch"}, "QT_QPA_PLATFORM names the unknown platform \"nosuch\""},
      {{"QT_QPA_PLATFORM=nosuch;xcb", dead},
       "QT_QPA_PLATFORM names the unknown platform \"nosuch\"; the X display \":59173\" does not answer"},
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
