// Checks that only web addresses are handed to the desktop to open.
#include "forms/shell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>

#include "tests/url_recorder.h"

namespace forms {
namespace {

using kelbast::testing::UrlRecorder;

TEST(ShellOpen, RefusesWhatIsNotAWebAddress) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("file", &recorder, "Open");
  EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
  EXPECT_FALSE(ShellOpen("not a url"));
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(recorder.opened.empty());
}

}  // namespace
}  // namespace forms
