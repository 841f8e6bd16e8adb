// kelbast-listings: prints the search's tested listing, an empty line, then the solutions listing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "search/arrangements.h"

namespace {

// The help as GNU tools give it: the usage line first, the options, the home page last.
constexpr const char* kHelp =
    "Usage: kelbast-listings [OPTION]...\n"
    "Print every tested arrangement of six X's on a tic-tac-toe board with its verdict,\n"
    "an empty line, and the boards of the solutions.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Kelbast home page: <" KELBAST_HOME_URL ">\n";

// The first line as GNU tools print it, which help2man and bug reports read, then the copyright and the
// licence; the version is NEWS' newest and the copyright line LICENSE's.
constexpr const char* kVersion = "kelbast-listings (Kelbast) " KELBAST_VERSION
                                 "\n"
                                 "Copyright (c) " KELBAST_COPYRIGHT
                                 "\n"
                                 "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
                                 "This is free software: you are free to change and redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";

// A wrong argument is named on standard error with where to read more, as GNU tools do.
int Misused(const char* what, const char* argument) {
  std::fprintf(stderr, "kelbast-listings: %s '%s'\nTry 'kelbast-listings --help' for more information.\n", what,
               argument);
  return 2;
}

bool PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (std::fputs(line.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF) return false;
  }
  return true;
}

// A closed or full output must not pass for success, nor fail without a word.
int Finish(bool written) {
  if (written && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "kelbast-listings: write error: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Options are read in order, wherever they stand before "--", which ends them; the tool takes no
  // operands, and the first one found is reported once every option has been read.
  const char* operand = nullptr;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(argument, "--help") == 0) {
      return Finish(std::fputs(kHelp, stdout) != EOF);
    } else if (options && std::strcmp(argument, "--version") == 0) {
      return Finish(std::fputs(kVersion, stdout) != EOF);
    } else if (options && argument[0] == '-' && argument[1] != '\0') {
      return Misused("unrecognized option", argument);
    } else if (operand == nullptr) {
      operand = argument;
    }
  }
  if (operand != nullptr) return Misused("extra operand", operand);
  const kelbast::ListingPair pair = kelbast::SearchArrangements();
  return Finish(PrintLines(pair.tested) && std::fputc('\n', stdout) != EOF && PrintLines(pair.solutions));
}
