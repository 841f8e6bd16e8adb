// Checks the address rule against the table the build's check is held to, and that only such addresses are
// handed to the desktop to open.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>

#include <sstream>
#include <string>
#include <vector>

#include "tests/fixture.h"
#include "tests/url_recorder.h"

namespace shell {
namespace {

using kelbast::testing::UrlRecorder;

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
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("file", &recorder, "Open");
  EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
  EXPECT_FALSE(ShellOpen("not a url"));
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(recorder.opened.empty());
}

TEST(IsOpenableAddress, AgreesWithTheTable) {
  const std::vector<Row> rows = Table();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) EXPECT_EQ(IsOpenableAddress(row.address), row.openable) << "'" << row.address << "'";
}

TEST(ShellOpen, OpensExactlyTheOpenableAddressesUnchanged) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("https", &recorder, "Open");
  QDesktopServices::setUrlHandler("http", &recorder, "Open");
  for (const Row& row : Table()) {
    recorder.opened.clear();
    EXPECT_EQ(ShellOpen(row.address), row.openable) << row.address;
    if (!row.openable) {
      EXPECT_TRUE(recorder.opened.empty()) << row.address;
      continue;
    }
    // The opener is handed the address as written, up to case and escapes, read whole by a strict parser.
    ASSERT_EQ(recorder.opened.size(), 1) << row.address;
    const QUrl& url = recorder.opened.front();
    EXPECT_TRUE(url.isValid()) << row.address;
    EXPECT_FALSE(url.host().isEmpty()) << row.address;
    EXPECT_TRUE(url.userInfo().isEmpty()) << row.address;
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.toEncoded()).toLower(),
              QByteArray::fromPercentEncoding(QByteArray::fromStdString(row.address)).toLower())
        << row.address;
  }
  QDesktopServices::unsetUrlHandler("https");
  QDesktopServices::unsetUrlHandler("http");
}

}  // namespace
}  // namespace shell
