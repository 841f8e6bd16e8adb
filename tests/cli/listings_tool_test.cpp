// Runs kelbast-listings as a process and checks what it prints and how it exits.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/fixture.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

// The command line is fixed by the test itself; only the tool's own path comes from the build.
ToolRun RunTool(const std::string& arguments) {
  const std::string command = "'" KELBAST_LISTINGS_TOOL "' " + arguments;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(ListingsTool, PrintsBothListingsAndSucceeds) {
  const ToolRun run = RunTool("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kelbast::testing::ReadFile(kelbast::testing::ListingsFixturePath()));
}

const char* const kUsage =
    "usage: kelbast-listings [--help]\n"
    "Prints every tested arrangement of six X's on a tic-tac-toe board with its verdict,\n"
    "an empty line, and the boards of the solutions.\n";

TEST(ListingsTool, AnswersHelpWithUsageOnStandardOutput) {
  const ToolRun run = RunTool("--help 2>/dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kUsage);
  EXPECT_EQ(RunTool("--help 2>&1 >/dev/null").out, "");
}

TEST(ListingsTool, RejectsOtherArgumentsWithUsageOnStandardError) {
  for (const char* arguments : {"--help x", "-h", "x y", "''", "--usage"}) {
    const ToolRun run = RunTool(std::string(arguments) + " 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, kUsage) << arguments;
  }
}

TEST(ListingsTool, NamesTheWriteErrorWhenOutputCannotBeWritten) {
  const ToolRun full = RunTool("2>&1 >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "kelbast-listings: write error: No space left on device\n");
  const ToolRun help = RunTool("--help 2>&1 >/dev/full");
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.out, full.out);
}

}  // namespace
