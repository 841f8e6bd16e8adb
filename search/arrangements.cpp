// Walks the 511 board patterns, tests the ones with six marks against the eight lines, and writes the listings.
#include "search/arrangements.h"

#include <algorithm>
#include <cstdio>

#include "util/binary_digits.h"

namespace kelbast {
namespace {

constexpr int kCells = 9;
constexpr int kMarks = 6;
constexpr int kLastValue = 511;
constexpr const char* kBoardIndent = "      ";
constexpr const char* kSeparator = "      ----------------";

bool HasFullLine(const BoardPattern& board) {
  return std::any_of(ForbiddenTriples.begin(), ForbiddenTriples.end(), [&](const CellTriple& cells) {
    return std::all_of(cells.begin(), cells.end(), [&](int cell) { return board[cell - 1] == 'X'; });
  });
}

std::string TestedLine(std::size_t number, int value, const BoardPattern& board, const char* verdict) {
  // A "Yes" line is the longest shape, 25 characters ("#84: 504=XXX,XXX,000  No" has 24), with room
  // to spare for any running number.
  char line[64];
  std::snprintf(line, sizeof line, "#%2zu: %d=%.3s,%.3s,%.3s  %s", number, value, board.c_str(), board.c_str() + 3,
                board.c_str() + 6, verdict);
  return line;
}

}  // namespace

ListingPair SearchArrangements() {
  ListingPair pair{{kTestedHeading}, {kSolutionsHeading}};
  for (int value = 1; value <= kLastValue; ++value) {
    BoardPattern board = ToBinaryDigits(value, kCells);
    if (std::count(board.begin(), board.end(), '1') != kMarks) continue;
    std::replace(board.begin(), board.end(), '1', 'X');

    const bool solution = !HasFullLine(board);
    if (solution) {
      for (std::size_t row = 0; row < 3; ++row) pair.solutions.push_back(kBoardIndent + board.substr(row * 3, 3));
      pair.solutions.emplace_back(kSeparator);
    }
    // The running number counts the lines already listed, heading included.
    pair.tested.push_back(TestedLine(pair.tested.size(), value, board, solution ? "Yes" : "No"));
  }
  return pair;
}

}  // namespace kelbast
