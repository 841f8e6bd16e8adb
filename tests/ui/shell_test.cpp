// Checks the address rule against the table the build's check is held to, and that only such addresses are
// handed to the desktop's opener, in the environment given.
#include "ui/shell.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

#include "tests/fixture.h"
#include "tests/opener_stand_in.h"
#include "tests/scratch_directory.h"

namespace shell {
namespace {

using kelbast::testing::OpenerCall;
using kelbast::testing::OpenerStandIn;

struct Row {
  bool openable = false;
  std::string address;
};

std::vector<Row> Table() {
  std::istringstream text(kelbast::testing::ReadFile(KELBAST_FIXTURE_DIR "/addresses.txt"));
  std::vector<Row> rows;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("yes ")) rows.push_back({true, line.substr(4)});
    if (line.starts_with("no ")) rows.push_back({false, line.substr(3)});
  }
  return rows;
}

TEST(ShellOpen, RefusesWhatIsNotAWebAddress) {
  const OpenerStandIn opener;
  EXPECT_FALSE(ShellOpen("file:///etc/passwd", opener.Environment()));
  EXPECT_FALSE(ShellOpen("not a url", opener.Environment()));
  EXPECT_FALSE(ShellOpen("https://example.org/ --help", opener.Environment()));
  EXPECT_TRUE(opener.Calls(0).empty());
}

TEST(IsOpenableAddress, AgreesWithTheTable) {
  const std::vector<Row> rows = Table();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) EXPECT_EQ(IsOpenableAddress(row.address), row.openable) << "'" << row.address << "'";
}

// The opener is handed the address as written, as its one argument, and nothing else.
TEST(ShellOpen, OpensExactlyTheOpenableAddressesUnchanged) {
  const OpenerStandIn opener;
  for (const Row& row : Table()) {
    opener.Clear();
    EXPECT_EQ(ShellOpen(row.address, opener.Environment()), row.openable) << row.address;
    const std::vector<OpenerCall> calls = opener.Calls(row.openable ? 1 : 0);
    if (!row.openable) {
      EXPECT_TRUE(calls.empty()) << row.address;
      continue;
    }
    ASSERT_EQ(calls.size(), 1) << row.address;
    EXPECT_EQ(calls.front().arguments, QStringList{QString::fromStdString(row.address)});
  }
}

// The opener runs in the environment it is given, the user's, whatever this process's own holds.
TEST(ShellOpen, TheOpenerGetsTheGivenEnvironmentExactly) {
  const OpenerStandIn opener;
  const QStringList given = {QStringLiteral("QT_SCALE_FACTOR=1.5"), QStringLiteral("LANG=de_DE.UTF-8"),
                             QStringLiteral("EMPTY="), QStringLiteral("SPACED=a b  c")};
  ASSERT_TRUE(ShellOpen("https://kelbast.example.org/", opener.Environment(given)));
  const std::vector<OpenerCall> calls = opener.Calls(1);
  ASSERT_EQ(calls.size(), 1);
  QStringList got = calls.front().environment;
  // What the opener's own shell adds to it.
  got.removeIf([](const QString& entry) { return entry.startsWith(QLatin1String("PWD=")); });
  QStringList expected = opener.Environment(given).toStringList();
  got.sort();
  expected.sort();
  EXPECT_EQ(got, expected);
}

// No opener along the PATH: nothing is started, and the caller is told.
TEST(ShellOpen, WithoutAnOpenerFails) {
  const kelbast::testing::ScratchDirectory empty;
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("PATH"), QString::fromStdString(empty.Path()));
  EXPECT_FALSE(ShellOpen("https://kelbast.example.org/", environment));
}

}  // namespace
}  // namespace shell
