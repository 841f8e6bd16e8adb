// The exhaustive search for six X's on a tic-tac-toe board with no line of three, and its two listings.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kelbast {

// Nine characters, cell k (1-based, reading order) at position k-1: '0' empty, 'X' marked.
using BoardPattern = std::string;

// Ordered text lines, each listing starting with its heading.
using TestedListing = std::vector<std::string>;
using SolutionsListing = std::vector<std::string>;

struct ListingPair {
  TestedListing tested;
  SolutionsListing solutions;

  friend bool operator==(const ListingPair&, const ListingPair&) = default;
};

// The board's eight lines as 1-based cell numbers: rows, columns, then the two diagonals.
using CellTriple = std::array<int, 3>;
inline constexpr std::array<CellTriple, 8> ForbiddenTriples{{
    {1, 2, 3},
    {4, 5, 6},
    {7, 8, 9},
    {1, 4, 7},
    {2, 5, 8},
    {3, 6, 9},
    {1, 5, 9},
    {3, 5, 7},
}};

inline constexpr const char* kTestedHeading = "All arrangements tested:";
inline constexpr const char* kSolutionsHeading = "Solutions:";
// Each solution is listed as its board's three rows and a separator line.
inline constexpr std::size_t kLinesPerSolution = 4;

// Tests every value 1..511 whose nine binary digits hold exactly six 1's. Keeps no state:
// every call returns the same pair (85 tested lines, 9 solution lines).
ListingPair SearchArrangements();

}  // namespace kelbast
