// The animated GIF writer, held against giflib's own reader: every frame, composited as a
// viewer shows it, must be the surface it was made of, byte for byte.
#include "support/gif.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "plane/gif_writer.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;
using test::SurfaceBytes;
using test::TGifContents;

using TFrames = std::vector<TBitmap>;

// Builds a surface that carries FixedPalette as its color table, with each of the width bytes of
// every row set to index through ScanLine.
TBitmap blank(std::int32_t width, std::int32_t height, std::uint8_t index = kIndexWhite) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  bitmap.SetColorTable(FixedPalette());
  for (std::int32_t r = 0; r < height; ++r) std::fill_n(bitmap.ScanLine(r), width, index);
  return bitmap;
}

// No bounds check is made, so callers must keep col and row inside the bitmap.
void put(TBitmap& bitmap, std::int32_t col, std::int32_t row, std::uint8_t index) {
  bitmap.ScanLine(row)[col] = index;
}

// A plot in small: red axes and a blue line that moves a column a frame.
TBitmap movingLine(std::int32_t width, std::int32_t height, std::int32_t k) {
  TBitmap bitmap = blank(width, height);
  for (std::int32_t c = 0; c < width; ++c) put(bitmap, c, height / 2, kIndexRed);
  for (std::int32_t r = 0; r < height; ++r) put(bitmap, width / 2, r, kIndexRed);
  for (std::int32_t r = 0; r < height; ++r) {
    // The blue pixels are written after the axes and win where they cross. (r + k) % width wraps
    // the diagonal, so any k stays on the surface, such as k * 7 up to 203 in the threads test.
    put(bitmap, (r + k) % width, r, kIndexBlue);
  }
  return bitmap;
}

// Six 40 x 30 frames whose line shifts one column per frame.
TFrames movingLines() {
  TFrames frames;
  for (std::int32_t k = 0; k < 6; ++k) frames.push_back(movingLine(40, 30, k));
  return frames;
}

TFrames identicalFrames() {
  // Runs of repeated frames: each must still come out as its own frame, since the round trip
  // checks the frame count.
  const TBitmap a = movingLine(20, 10, 0), b = movingLine(20, 10, 3);
  return {a, a, a, b, b};
}

// A busy picture: marking the pixels that stay pays wherever a few change.
TBitmap busy(std::int32_t width, std::int32_t height) {
  TBitmap bitmap = blank(width, height);
  for (std::int32_t r = 0; r < height; ++r) {
    for (std::int32_t c = 0; c < width; ++c) {
      // The cast wraps r * 7 + c modulo 256, so neighbouring pixels in a row always differ by one
      // index.
      put(bitmap, c, r, static_cast<std::uint8_t>(r * 7 + c));
    }
  }
  return bitmap;
}

TFrames singleFrame() {
  return {busy(37, 21)};
}

// The changed pixels take the last seven indices of the table, so the index that marks the
// kept ones must be found further down.
TFrames changedHoldTheLastIndices() {
  // Seven pixels take indices 255 down to 249. The third frame is the first again, so the next
  // frame undoes those changes.
  TBitmap before = busy(16, 8), after = before;
  const std::pair<int, int> places[] = {{2, 4}, {13, 4}, {2, 5}, {13, 5}, {3, 5}, {12, 5}, {4, 5}};
  std::uint8_t index = 255;
  for (const auto& [c, r] : places) put(after, c, r, index--);
  return {before, after, before};
}

// Every fourth pixel changes, and the changed pixels hold all 256 indices: no index is left to
// mark the kept ones, so the rectangle is written as it stands.
TFrames changedHoldEveryIndex() {
  TBitmap before = busy(64, 16), after = before;
  // 16 rows times 16 columns gives 256 changed pixels, with 16r + c/4 + 1 running from 1 to 256.
  // The last one, at row 15 column 60, wraps to 0 in the cast.
  for (std::int32_t r = 0; r < 16; ++r) {
    for (std::int32_t c = 0; c < 64; c += 4) {
      put(after, c, r, static_cast<std::uint8_t>(16 * r + c / 4 + 1));  // never the pixel before
    }
  }
  return {before, after};
}

// Changes at the corners of a surface whose rows are no multiple of the word compared at once.
TFrames changesAtTheEdges() {
  TFrames frames{blank(13, 7)};
  const std::vector<std::vector<std::pair<int, int>>> changes = {
      {{0, 0}}, {{12, 6}}, {{12, 0}, {0, 6}}, {{6, 3}}, {{8, 2}, {9, 2}}};
  // Each frame copies the one before it and adds its own changes, so the changes accumulate. Most
  // of them land on corners of the 13 x 7 surface.
  for (const auto& places : changes) {
    TBitmap next = frames.back();
    for (const auto& [c, r] : places) put(next, c, r, 0);
    frames.push_back(next);
  }
  return frames;
}

// settings holds the frame rate, whether to loop forever, and a third value that the threads tests
// vary.
struct GifCase {
  const char* name;
  TFrames (*frames)();
  TGifSettings settings;
};

class GifRoundTrip : public ::testing::TestWithParam<GifCase> {};

// The writer takes its size from the first frame, so frames must not be empty. Finish reports
// failure as a non-empty message, and EXPECT_EQ lets the test carry on with whatever bytes came
// back.
std::string encode(const TFrames& frames, const TGifSettings& settings) {
  TGifWriter writer(frames[0].Width(), frames[0].Height(), FixedPalette(), settings);
  for (const TBitmap& frame : frames) writer.AddFrame(frame);
  std::string bytes;
  EXPECT_EQ(writer.Finish(bytes), "");
  return bytes;
}

TEST_P(GifRoundTrip, EveryFrameShowsItsSurface) {
  const GifCase& c = GetParam();
  const TFrames frames = c.frames();
  const std::string bytes = encode(frames, c.settings);

  TGifContents gif;
  ASSERT_EQ(test::DecodeGif(bytes, gif), "");
  EXPECT_EQ(gif.Version, "GIF89a");
  EXPECT_EQ(gif.Width, frames[0].Width());
  EXPECT_EQ(gif.Height, frames[0].Height());
  const TColorTable palette = FixedPalette();
  EXPECT_EQ(gif.Palette, std::vector<TRGBQuad>(palette.begin(), palette.end()));
  // A loop count of 0 is expected only with LoopForever; otherwise the file must carry no loop
  // count.
  EXPECT_EQ(gif.LoopCount, c.settings.LoopForever ? std::optional<int>(0) : std::nullopt);
  ASSERT_EQ(gif.Frames.size(), frames.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    EXPECT_EQ(gif.Frames[k].Pixels, SurfaceBytes(frames[k]));
    EXPECT_EQ(gif.Frames[k].Delay, GifDelay(c.settings.Fps));
    // Every frame keeps what lies under it. That is how a frame written as a changed rectangle,
    // with its kept pixels transparent, still composites to the whole surface.
    EXPECT_EQ(gif.Frames[k].Disposal, DISPOSE_DO_NOT);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Animations, GifRoundTrip,
    ::testing::Values(GifCase{"SingleFrame", singleFrame, {25, false, 1}},
                      GifCase{"SingleFrameLooped", singleFrame, {1, true, 1}},
                      GifCase{"MovingLine", movingLines, {25, true, 1}},
                      GifCase{"MovingLineOnThreads", movingLines, {50, false, 2}},
                      GifCase{"IdenticalFrames", identicalFrames, {8, true, 1}},
                      GifCase{
                          "ChangedHoldTheLastIndices", changedHoldTheLastIndices, {3, false, 1}},
                      GifCase{"ChangedHoldEveryIndex", changedHoldEveryIndex, {25, false, 1}},
                      GifCase{"ChangesAtTheEdges", changesAtTheEdges, {25, false, 2}}),
    test::CaseName());

TEST(GifWriterTest, EncodesOnlyTheRectangleThatChanged) {
  // Over a busy picture, two pixels change at the corners of a 5 x 3 rectangle: marking what
  // stays between them pays. Then the whole rectangle is painted anew: marking does not.
  const TBitmap before = busy(50, 40);
  TBitmap corners = before, painted = before;
  put(corners, 10, 20, 0);
  put(corners, 14, 22, 0);
  for (std::int32_t r = 20; r <= 22; ++r) {
    for (std::int32_t c = 10; c <= 14; ++c) put(painted, c, r, 0);
  }
  TGifContents gif;
  ASSERT_EQ(test::DecodeGif(encode({before, corners, painted, painted}, {}), gif), "");
  ASSERT_EQ(gif.Frames.size(), 4u);
  const auto rectOf = [&](std::size_t k) {
    const test::TGifFrame& f = gif.Frames[k];
    return std::vector{f.Left, f.Top, f.Width, f.Height};
  };
  EXPECT_EQ(rectOf(0), (std::vector{0, 0, 50, 40}));
  // The bounding box of (10, 20) and (14, 22) is 5 x 3 at (10, 20), and a transparent index marks
  // its 13 unchanged pixels.
  EXPECT_EQ(rectOf(1), (std::vector{10, 20, 5, 3}));
  EXPECT_NE(gif.Frames[1].Transparent, NO_TRANSPARENT_COLOR);
  // painted differs from corners in 13 pixels of the same box, leaving only two kept pixels, and
  // the frame carries no transparent index.
  EXPECT_EQ(rectOf(2), (std::vector{10, 20, 5, 3}));
  EXPECT_EQ(gif.Frames[2].Transparent, NO_TRANSPARENT_COLOR);
  // Repeating painted changes nothing, yet a 1 x 1 frame at the origin is still written, so there
  // is one frame per surface.
  EXPECT_EQ(rectOf(3), (std::vector{0, 0, 1, 1}));
  EXPECT_EQ(gif.Frames[1].Pixels, SurfaceBytes(corners));
  EXPECT_EQ(gif.Frames[3].Pixels, SurfaceBytes(painted));
}

// The third setting, at 1, 2, 3 and 0, must not change a single byte of the file for these 30
// frames of 64 x 48.
TEST(GifWriterTest, ThreadsMakeTheSameFile) {
  TFrames frames;
  for (std::int32_t k = 0; k < 30; ++k) frames.push_back(movingLine(64, 48, k * 7));
  const std::string one = encode(frames, {25, true, 1});
  EXPECT_EQ(encode(frames, {25, true, 2}), one);
  EXPECT_EQ(encode(frames, {25, true, 3}), one);
  EXPECT_EQ(encode(frames, {25, true, 0}), one);
}

struct DelayCase {
  const char* name;
  std::int32_t fps, delay;
};

class GifDelayTest : public ::testing::TestWithParam<DelayCase> {};

// 100 / fps hundredths, rounded half up. 8 gives 12.5, so 13; 40 gives 2.5, so 3; 6 gives 16.67,
// so 17.
TEST_P(GifDelayTest, IsAHundredthsRoundedHalfUp) {
  EXPECT_EQ(GifDelay(GetParam().fps), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Rates, GifDelayTest,
                         ::testing::Values(DelayCase{"One", 1, 100}, DelayCase{"Three", 3, 33},
                                           DelayCase{"Six", 6, 17}, DelayCase{"Seven", 7, 14},
                                           DelayCase{"EightHalfUp", 8, 13},
                                           DelayCase{"Default", 25, 4},
                                           DelayCase{"FortyHalfUp", 40, 3},
                                           DelayCase{"Fastest", 50, 2}),
                         test::CaseName());

// A failed Finish empties the output: the leftover text is gone when no frame was added. AddFrame
// accepts a frame of another size, and only Finish reports the mismatch.
TEST(GifWriterTest, WithoutFramesOrWithAFrameOfAnotherSizeMakesNoFile) {
  std::string bytes = "left over";
  TGifWriter none(8, 8, FixedPalette(), {});
  EXPECT_EQ(none.Finish(bytes), "no frames");
  EXPECT_EQ(bytes, "");

  TGifWriter mixed(8, 8, FixedPalette(), {});
  mixed.AddFrame(blank(8, 8));
  mixed.AddFrame(blank(9, 8));
  EXPECT_NE(mixed.Finish(bytes), "");
  EXPECT_EQ(bytes, "");
}

// WriteGif returns an empty string on success. Afterwards the folder holds anim.gif and nothing
// else beside it.
TEST(GifWriterTest, WritesTheFileWholeAndNamesItOnFailure) {
  const auto folder = test::ScratchFolder();
  const std::string path = (folder / "anim.gif").string();
  TGifWriter writer(40, 30, FixedPalette(), {25, true, 0});
  for (const TBitmap& frame : movingLines()) writer.AddFrame(frame);
  ASSERT_EQ(WriteGif(path, writer), "");
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  TGifContents gif;
  ASSERT_EQ(test::DecodeGif(bytes, gif), "");
  EXPECT_EQ(gif.Frames.size(), 6u);
  EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"anim.gif"});

  // A missing directory makes the write fail; the message names the path and no file appears
  // there.
  const std::string absent = (folder / "absent" / "anim.gif").string();
  TGifWriter other(40, 30, FixedPalette(), {});
  other.AddFrame(movingLine(40, 30, 0));
  const std::string failure = WriteGif(absent, other);
  EXPECT_NE(failure.find(absent), std::string::npos) << failure;
  EXPECT_FALSE(std::filesystem::exists(absent));
}

}  // namespace
}  // namespace paramcurve
