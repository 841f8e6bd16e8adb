// kelbast-listings: prints the search's tested listing, an empty line, then the solutions listing.
#include <cstdio>
#include <string>
#include <vector>

#include "search/arrangements.h"

namespace {

bool PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (std::fputs(line.c_str(), stdout) == EOF || std::fputc('\n', stdout) == EOF) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** /*argv*/) {
  if (argc > 1) {
    std::fputs("usage: kelbast-listings (it takes no arguments)\n", stderr);
    return 2;
  }
  const kelbast::ListingPair pair = kelbast::SearchArrangements();
  const bool written = PrintLines(pair.tested) && std::fputc('\n', stdout) != EOF && PrintLines(pair.solutions);
  // A closed or full output must not pass for success.
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
