// The accessibility bus's address on the X root window, read from a real X server (Xvfb) as start-up reads it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/root_window.h"
#include "tests/test_server.h"

namespace startup {
namespace {

// A private X server for the test's run, and a connection of the test's own to set the root window's
// properties as the desktop's launcher does.
class RootWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!kelbast::testing::Installed("Xvfb")) return;
    server_ = std::make_unique<kelbast::testing::TestServer>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "64x64x24"});
    if (!server_->Line().empty()) display_ = ":" + server_->Line();
  }
  static void TearDownTestSuite() { server_.reset(); }

  // Each test is skipped where there is no Xvfb, and fails where it would not start: a failure in
  // SetUpTestSuite would be counted as a skip.
  void SetUp() override {
    KELBAST_SKIP_WITHOUT("Xvfb");
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    connection_ = xcb_connect(display_.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection_), 0);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 10, "AT_SPI_BUS"), nullptr);
    ASSERT_NE(atom, nullptr);
    atom_ = atom->atom;
    std::free(atom);
    Remove();
  }
  void TearDown() override {
    if (connection_ == nullptr) return;  // skipped, or failed before connecting
    Remove();
    xcb_disconnect(connection_);
  }

  void Set(xcb_atom_t type, const std::string& value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom_, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // a round trip
  }
  void Remove() {
    xcb_delete_property(connection_, root_, atom_);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  static inline std::unique_ptr<kelbast::testing::TestServer> server_;
  static inline std::string display_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
};

TEST_F(RootWindowTest, ReadsTheAddressTheLauncherLeft) {
  const std::string address = "unix:path=/run/user/1000/at-spi/bus_0,guid=0123456789abcdef0123456789abcdef";
  Set(XCB_ATOM_STRING, address);
  EXPECT_EQ(RootWindowAccessibilityBus(display_.c_str()), address);
  EXPECT_EQ(RootWindowAccessibilityBus((display_ + ".0").c_str()), address);
}

TEST_F(RootWindowTest, NothingWhereThereIsNoAddress) {
  EXPECT_EQ(RootWindowAccessibilityBus(display_.c_str()), std::nullopt);
  // A property of another type is not the launcher's.
  xcb_intern_atom_reply_t* utf8 =
      xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 11, "UTF8_STRING"), nullptr);
  ASSERT_NE(utf8, nullptr);
  Set(utf8->atom, "unix:path=/elsewhere");
  std::free(utf8);
  EXPECT_EQ(RootWindowAccessibilityBus(display_.c_str()), std::nullopt);
}

TEST_F(RootWindowTest, NothingWhereTheDisplayCannotBeOpened) {
  EXPECT_EQ(RootWindowAccessibilityBus(":65000"), std::nullopt);
  EXPECT_EQ(RootWindowAccessibilityBus("not a display"), std::nullopt);
}

}  // namespace
}  // namespace startup
