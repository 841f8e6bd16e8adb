// Checks the search's two listings line by line against the fixture and the cases that matter most.
#include "search/arrangements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/fixture.h"

namespace kelbast {
namespace {

TEST(SearchArrangements, ListingsMatchFixtureLineByLine) {
  const testing::ExpectedListings expected = testing::LoadExpectedListings();
  const ListingPair pair = SearchArrangements();

  ASSERT_EQ(pair.tested.size(), 85u);
  ASSERT_EQ(pair.solutions.size(), 9u);
  ASSERT_EQ(expected.tested.size(), pair.tested.size());
  ASSERT_EQ(expected.solutions.size(), pair.solutions.size());
  for (std::size_t i = 0; i < pair.tested.size(); ++i) EXPECT_EQ(pair.tested[i], expected.tested[i]) << "line " << i;
  for (std::size_t i = 0; i < pair.solutions.size(); ++i) {
    EXPECT_EQ(pair.solutions[i], expected.solutions[i]) << "line " << i;
  }
}

TEST(SearchArrangements, KnownLinesStandWhereTheyShould) {
  const ListingPair pair = SearchArrangements();
  const struct {
    std::size_t index;
    const char* line;
  } cases[] = {
      // clang-format off
      {0, "All arrangements tested:"},
      {1, "# 1: 63=000,XXX,XXX  No"},
      {2, "# 2: 95=00X,0XX,XXX  No"},
      {9, "# 9: 175=0X0,X0X,XXX  No"},  // the running number widens at the tenth line
      {10, "#10: 183=0X0,XX0,XXX  No"},
      {22, "#22: 238=0XX,X0X,XX0  Yes"},
      {56, "#56: 427=XX0,X0X,0XX  Yes"},
      {84, "#84: 504=XXX,XXX,000  No"},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(pair.tested.at(c.index), c.line) << "line " << c.index;

  // clang-format off
  const SolutionsListing solutions{
      "Solutions:", "      0XX", "      X0X", "      XX0", "      ----------------",
      "      XX0",  "      X0X", "      0XX", "      ----------------",
  };
  // clang-format on
  EXPECT_EQ(pair.solutions, solutions);
  // Each solution's lines, separator last, as a count of solutions reads them.
  for (std::size_t line = kLinesPerSolution; line < solutions.size(); line += kLinesPerSolution) {
    EXPECT_EQ(solutions.at(line), "      ----------------") << "line " << line;
  }
  EXPECT_EQ((solutions.size() - 1) % kLinesPerSolution, 0u);
}

TEST(SearchArrangements, OnlySixMarkValuesAreListedAndNumbered) {
  const ListingPair pair = SearchArrangements();
  EXPECT_EQ(std::count_if(pair.tested.begin(), pair.tested.end(),
                          [](const std::string& line) { return line.ends_with("  Yes"); }),
            2);
  for (std::size_t i = 1; i < pair.tested.size(); ++i) {
    const std::string& line = pair.tested[i];
    const std::size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    // The running number follows the lines, not the values, so skipped values leave no gap.
    EXPECT_EQ(std::stoul(line.substr(1, 2)), i) << line;
    const std::string board = line.substr(eq + 1, 11);
    EXPECT_EQ(std::count(board.begin(), board.end(), 'X'), 6) << line;
    EXPECT_EQ(board.find('1'), std::string::npos) << "marks are X's, empty cells are zeros: " << line;
  }
  for (const char* value : {": 1=", ": 62=", ": 511=", ": 64=", ": 448="}) {
    for (const std::string& line : pair.tested) EXPECT_EQ(line.find(value), std::string::npos) << line;
  }
}

TEST(SearchArrangements, KeepsNoStateBetweenCalls) {
  const ListingPair first = SearchArrangements();
  EXPECT_EQ(SearchArrangements(), first);
  EXPECT_EQ(SearchArrangements(), first);
}

// Each entry is three cells in one row, one column or one diagonal of the board, no line comes twice, so
// the eight are all the board's lines; rows come first, then columns, then the two diagonals.
TEST(ForbiddenTriples, AreTheBoardsEightLinesRowsColumnsThenDiagonals) {
  enum Kind { kRow, kColumn, kDiagonal, kNoLine };
  std::vector<Kind> kinds;
  std::set<std::set<int>> lines;
  for (const CellTriple& cells : ForbiddenTriples) {
    std::set<int> rows, columns, diagonal, antiDiagonal;
    for (const int cell : cells) {
      ASSERT_GE(cell, 1);
      ASSERT_LE(cell, 9);
      const int row = (cell - 1) / 3, column = (cell - 1) % 3;
      rows.insert(row);
      columns.insert(column);
      diagonal.insert(row - column);
      antiDiagonal.insert(row + column);
    }
    const bool threeCells = std::set<int>(cells.begin(), cells.end()).size() == 3;
    const Kind kind = !threeCells                                                        ? kNoLine
                      : rows.size() == 1                                                 ? kRow
                      : columns.size() == 1                                              ? kColumn
                      : diagonal == std::set<int>{0} || antiDiagonal == std::set<int>{2} ? kDiagonal
                                                                                         : kNoLine;
    EXPECT_NE(kind, kNoLine) << cells[0] << "," << cells[1] << "," << cells[2];
    kinds.push_back(kind);
    lines.insert(std::set<int>(cells.begin(), cells.end()));
  }
  EXPECT_EQ(lines.size(), 8u) << "a line twice";
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
}

}  // namespace
}  // namespace kelbast
