// Checks the picture decoder on the window's own picture and on damaged copies of it.
#include "forms/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixture.h"

namespace forms {
namespace {

// Feeds DecodeJpeg the real picture file, then a series of broken byte strings, mostly made from
// that file, and checks the result's size or its emptiness. The damage is placed by offset: After
// searches for the frame and scan markers, and each case edits its own copy, so no fault carries
// over into the next. A refused input has to come back empty with width and height both 0.
std::vector<std::uint8_t> Picture() {
  const std::string bytes = kelbast::testing::ReadFile(KELBAST_PICTURE);
  return {bytes.begin(), bytes.end()};
}

DecodedPicture Decode(const std::vector<std::uint8_t>& bytes) { return DecodeJpeg(bytes.data(), bytes.size()); }

// Offset just past the first marker with the given code (0xC0 start of frame, 0xDA start of scan).
std::size_t After(const std::vector<std::uint8_t>& bytes, std::uint8_t marker) {
  // Testing i + 1 rather than size() - 1 keeps an empty vector from wrapping round to a huge
  // bound. The search looks at raw bytes and does not step over segments, so the first matching
  // pair wins.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == marker) return i + 2;
  }
  return bytes.size();
}

TEST(DecodeJpeg, DecodesTheWindowsPicture) {
  const DecodedPicture picture = Decode(Picture());
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.width, 391);
  EXPECT_EQ(picture.height, 319);
  // Three bytes a pixel with no row padding: 391 x 319 x 3 = 374187.
  EXPECT_EQ(picture.rgb.size(), 391u * 319u * 3u);
}

TEST(DecodeJpeg, DamagedDataGivesAnEmptyPicture) {
  const std::vector<std::uint8_t> good = Picture();
  const std::size_t frame = After(good, 0xC0);
  const std::size_t scan = After(good, 0xDA);
  // After returns the size when it finds nothing, so a missing frame marker fails here, before the
  // offset is used to index.
  ASSERT_LT(frame, scan);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"one byte", {0xFF}});
  cases.push_back({"start marker only", {0xFF, 0xD8}});
  cases.push_back({"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}});
  cases.push_back({"cut in the header", {good.begin(), good.begin() + static_cast<long>(frame)}});
  cases.push_back(
      {"cut in the middle of the scan", {good.begin(), good.begin() + static_cast<long>((scan + good.size()) / 2)}});
  cases.push_back({"end marker missing", {good.begin(), good.end() - 2}});
  auto garbled = good;
  // Starting 40 bytes in leaves the scan's own header intact, so the damage falls in the coded
  // data.
  for (std::size_t i = scan + 40; i < scan + 400 && i < garbled.size(); i += 7) garbled[i] = 0xFF;
  cases.push_back({"markers strewn through the scan", garbled});
  // 0xFFF0 is 65520, high byte first. At three bytes a pixel that claims about 12.9 GB, past what
  // 32 bits can count.
  auto huge = good;
  // The frame header: length (2), precision (1), height (2), width (2).
  huge[frame + 3] = 0xFF, huge[frame + 4] = 0xF0, huge[frame + 5] = 0xFF, huge[frame + 6] = 0xF0;
  cases.push_back({"65520 x 65520 claimed", huge});
  auto zero = good;
  zero[frame + 3] = 0, zero[frame + 4] = 0;
  cases.push_back({"zero height", zero});
  auto components = good;
  // The header's length still covers three components, so count and length disagree.
  components[frame + 7] = 2;  // two components where the frame describes three
  cases.push_back({"component count wrong", components});

  for (const Case& c : cases) {
    const DecodedPicture picture = Decode(c.bytes);
    EXPECT_TRUE(picture.empty()) << c.what;
    EXPECT_EQ(picture.width, 0) << c.what;
    EXPECT_EQ(picture.height, 0) << c.what;
  }
  EXPECT_TRUE(DecodeJpeg(nullptr, 10).empty());
}

}  // namespace
}  // namespace forms
