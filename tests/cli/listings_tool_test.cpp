// Runs kelbast-listings as a process and checks what it prints and how it exits.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/fixture.h"

namespace {

// One run's outcome. The status stays -1 where the pipe could not be opened or the command did not
// exit normally, which no test expects, so such a run fails its checks.
struct ToolRun {
  int status = -1;
  std::string out;
};

// The command line is fixed by the test itself; only the tool's own path comes from the build.
ToolRun RunTool(const std::string& arguments) {
  // The quotes keep a path with blanks one word, while the arguments stay unquoted so that the
  // shell splits them and carries out redirections such as 2>&1.
  const std::string command = "'" KELBAST_LISTINGS_TOOL "' " + arguments;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Appending by count keeps a short last block and any zero bytes. Reading on to the end of the
  // output before pclose means the tool is not left waiting on a full pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  // pclose gives a wait status, not the exit status itself, so it has to be unpacked before a test
  // can compare it with 0, 1 or 2.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(ListingsTool, PrintsBothListingsAndSucceeds) {
  const ToolRun run = RunTool("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kelbast::testing::ReadFile(kelbast::testing::ListingsFixturePath()));
}

const char* const kHelp =
    "Usage: kelbast-listings [OPTION]...\n"
    "Print every tested arrangement of six X's on a tic-tac-toe board with its verdict,\n"
    "an empty line, and the boards of the solutions.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Kelbast home page: <" KELBAST_HOME_URL ">\n";

// The newest release in NEWS, the one source of versions: the first line that is a version of three
// numbers, one blank and a date.
std::string NewestRelease() {
  std::istringstream news(kelbast::testing::ReadFile(KELBAST_NEWS));
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::string line; std::getline(news, line);) {
    const std::size_t blank = line.find(' ');
    // A date is ten characters, so with "1.2.3" before it the blank is at 5 and the line is 16
    // long. This check also keeps date[4] and date[7] below within the string.
    if (blank == std::string::npos || line.size() != blank + 11) continue;
    std::string version = line.substr(0, blank);
    const std::string date = line.substr(blank + 1);
    // The test for empty comes first because a line that begins with a blank leaves no version,
    // and front() and back() need at least one character.
    const bool numbers = !version.empty() && isDigit(version.front()) && isDigit(version.back()) &&
                         std::count(version.begin(), version.end(), '.') == 2 &&
                         std::all_of(version.begin(), version.end(), [&](char c) { return isDigit(c) || c == '.'; });
    // Eight digits and the two dashes fill all ten characters, so nothing else fits in; whether
    // the month and day exist is not checked.
    const bool day = date[4] == '-' && date[7] == '-' && std::count_if(date.begin(), date.end(), isDigit) == 8;
    if (numbers && day) return version;
  }
  return "none";
}

// LICENSE's copyright line, the one the version information repeats.
std::string CopyrightLine() {
  std::istringstream licence(kelbast::testing::ReadFile(KELBAST_LICENSE));
  for (std::string line; std::getline(licence, line);) {
    if (line.starts_with("Copyright (c) ")) return line;
  }
  return "none";
}

std::string Version() {
  return "kelbast-listings (Kelbast) " + NewestRelease() + "\n" + CopyrightLine() +
         "\n"
         "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Options are read in order up to "--", as GNU's getopt reads them: the first of --help and --version
// answers, an unknown option before it is an error, and after "--" every argument is an operand.
TEST(ListingsTool, AnswersHelpAndVersionOnStandardOutput) {
  // An operand ahead of the option, be it "x" or a lone "-", does not keep the option from being
  // answered.
  const struct {
    const char* arguments;
    std::string out;
  } cases[] = {
      {"--help", kHelp},   {"--version", Version()},   {"--help --version", kHelp}, {"--version --help", Version()},
      {"--help x", kHelp}, {"x --version", Version()}, {"--help --", kHelp},        {"- --version", Version()},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string(c.arguments) + " 2>/dev/null");
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    // Redirections take effect from left to right: standard error joins the pipe first, then
    // standard output alone is discarded. The other way round, both would be lost and this check
    // would pass whatever was printed.
    EXPECT_EQ(RunTool(std::string(c.arguments) + " 2>&1 >/dev/null").out, "") << c.arguments;
  }
}

TEST(ListingsTool, TakesTheEndOfOptionsAlone) {
  // The shell strips the quotes, so the tool receives the same two dashes both times.
  for (const char* arguments : {"--", "'--'"}) {
    const ToolRun run = RunTool(std::string(arguments) + " 2>&1");
    EXPECT_EQ(run.status, 0) << arguments;
    EXPECT_EQ(run.out, kelbast::testing::ReadFile(kelbast::testing::ListingsFixturePath())) << arguments;
  }
}

TEST(ListingsTool, NamesAWrongArgumentAndWhereHelpIsOnStandardError) {
  const std::string tryHelp = "Try 'kelbast-listings --help' for more information.\n";
  // Only the first wrong argument is named, as "x y" shows, and it is quoted whole, even when
  // empty.
  const struct {
    const char* arguments;
    std::string error;
  } cases[] = {
      {"-h", "unrecognized option '-h'"},
      {"-V", "unrecognized option '-V'"},
      {"--usage", "unrecognized option '--usage'"},
      {"--help=x", "unrecognized option '--help=x'"},
      {"-h --help", "unrecognized option '-h'"},
      {"x", "extra operand 'x'"},
      {"x y", "extra operand 'x'"},
      {"''", "extra operand ''"},
      {"-", "extra operand '-'"},
      {"-- --help", "extra operand '--help'"},
      {"-- --", "extra operand '--'"},
      {"x -- -h", "extra operand 'x'"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(std::string(c.arguments) + " 2>&1 >/dev/null");
    // Status 2 sets a wrong command line apart from a failed write, which exits with 1.
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "kelbast-listings: " + c.error + "\n" + tryHelp) << c.arguments;
    EXPECT_EQ(RunTool(std::string(c.arguments) + " 2>/dev/null").out, "") << c.arguments;
  }
}

TEST(ListingsTool, NamesTheWriteErrorWhenOutputCannotBeWritten) {
  // On Linux, writes to /dev/full fail for lack of space, which brings the error about without
  // filling a disk.
  const ToolRun full = RunTool("2>&1 >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "kelbast-listings: write error: No space left on device\n");
  for (const char* option : {"--help", "--version"}) {
    const ToolRun run = RunTool(std::string(option) + " 2>&1 >/dev/full");
    EXPECT_EQ(run.status, 1) << option;
    // The message must be the same whichever text was being written.
    EXPECT_EQ(run.out, full.out) << option;
  }
}

}  // namespace
