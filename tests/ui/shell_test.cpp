// Checks the address rule against the table the build's check is held to, and that only such addresses are
// handed to the desktop's opener, in the environment given, its output kept out of this program's own.
#include "ui/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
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

// One of this process's own streams put on a file of its own for a while, as the opener would inherit it.
class Captured {
 public:
  explicit Captured(int stream) : stream_(stream), saved_(dup(stream)) {
    std::fflush(nullptr);
    const int mode = stream == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_TRUNC;
    const int file = open(path_.c_str(), mode | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) {
      dup2(file, stream_);
      close(file);
    }
  }
  ~Captured() { Restore(); }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;

  // Puts the stream back, and returns what was written to it meanwhile.
  std::string Release() {
    Restore();
    return kelbast::testing::ReadFile(path_);
  }

 private:
  void Restore() noexcept {
    std::fflush(nullptr);
    if (saved_ >= 0) {
      dup2(saved_, stream_);
      close(saved_);
      saved_ = -1;
    }
  }

  kelbast::testing::ScratchDirectory scratch_;
  std::string path_ = scratch_.Path() + "/captured";
  int stream_;
  int saved_;
};

// What the opener prints, as xdg-open does where it finds no browser, never reaches this program's own
// output or errors, and it reads nothing of this program's input.
TEST(ShellOpen, TheOpenersOutputStaysOutOfThisProgramsOwn) {
  const OpenerStandIn opener;
  Captured input(STDIN_FILENO);
  Captured output(STDOUT_FILENO);
  Captured errors(STDERR_FILENO);
  const bool started = ShellOpen("https://kelbast.example.org/", opener.Environment());
  const std::vector<OpenerCall> calls = opener.Calls(1);
  const std::string printed = output.Release();
  const std::string said = errors.Release();
  input.Release();
  ASSERT_TRUE(started);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(said, "");
  EXPECT_EQ(calls.front().input.toStdString(), "/dev/null");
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
