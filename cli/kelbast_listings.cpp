// kelbast-listings: prints the search's tested listing, an empty line, then the solutions listing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "search/arrangements.h"

namespace {

constexpr const char* kUsage =
    "usage: kelbast-listings [--help | --version]\n"
    "Prints every tested arrangement of six X's on a tic-tac-toe board with its verdict,\n"
    "an empty line, and the boards of the solutions.\n";

// The first line as GNU tools print it, which help2man and bug reports read; the version is NEWS' newest.
constexpr const char* kVersion = "kelbast-listings (Kelbast) " KELBAST_VERSION "\n";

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
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    return Finish(std::fputs(kUsage, stdout) != EOF);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return Finish(std::fputs(kVersion, stdout) != EOF);
  }
  if (argc > 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const kelbast::ListingPair pair = kelbast::SearchArrangements();
  return Finish(PrintLines(pair.tested) && std::fputc('\n', stdout) != EOF && PrintLines(pair.solutions));
}
