// Reads the expected listings kept in tests/fixtures/listings.txt (tested, one empty line, solutions).
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelbast::testing {

struct ExpectedListings {
  std::vector<std::string> tested;
  std::vector<std::string> solutions;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Throwing here makes a missing listing fail the test that needs it, instead of letting it
  // compare against empty text.
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ListingsFixturePath() { return std::string(KELBAST_FIXTURE_DIR) + "/listings.txt"; }

// Only the first empty line separates the two lists, and it is dropped; a later one is kept as an
// entry of solutions. The lines a, b, empty, c give tested {a, b} and solutions {c}.
inline ExpectedListings LoadExpectedListings() {
  std::istringstream text(ReadFile(ListingsFixturePath()));
  ExpectedListings expected;
  std::vector<std::string>* target = &expected.tested;
  for (std::string line; std::getline(text, line);) {
    if (line.empty() && target == &expected.tested) {
      target = &expected.solutions;
      continue;
    }
    target->push_back(line);
  }
  return expected;
}

}  // namespace kelbast::testing
