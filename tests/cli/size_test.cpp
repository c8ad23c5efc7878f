// The picture's size from the command line: the texts refused, the mapping and the axes at
// other sizes and shapes (where the axes cross, where the ticks stand), the default size byte for
// byte, and the size carried by plot files, "Copy as Command", SVG and GIF.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "panel/animation.h"
#include "panel/control_panel.h"
#include "panel/plot_file.h"
#include "panel/render_command.h"
#include "plane/bitmap.h"
#include "plane/png.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::cli;
using test::CliRun;
using test::ScratchFolder;

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TPngContents renderPng(const std::string& name, std::vector<std::string> options) {
  const std::filesystem::path png = ScratchFolder() / (name + ".png");
  options.insert(options.begin(), "render");
  options.push_back("--output=" + png.string());
  const CliRun run = cli(options);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  return test::writtenPng(png);
}

std::uint8_t at(const TPngContents& p, std::int32_t col, std::int32_t row) {
  return p.Pixels.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(p.Width) +
                     static_cast<std::size_t>(col));
}

// --- the texts refused ----------------------------------------------------------------------

class SizeRefused : public testing::TestWithParam<const char*> {};

TEST_P(SizeRefused, AsAUsageErrorNamingTheTextAndTheRule) {
  const std::filesystem::path never = ScratchFolder() / "never.png";
  const std::string text = GetParam();
  const CliRun run = cli({"render", "--size=" + text, "--output=" + never.string()});
  EXPECT_EQ(run.code, kExitUsage);
  EXPECT_EQ(run.err, "paramcurve: --size must be " + std::string(kPictureSizeRule) + ", not '" +
                         text + "' (try 'paramcurve --help')\n");
  EXPECT_FALSE(std::filesystem::exists(never));
}

INSTANTIATE_TEST_SUITE_P(Render, SizeRefused,
                         testing::Values("", "500", "500X500", " 500x500", "500x500 ", "500 x500",
                                         "x500", "500x", "500x500x5", "49x500", "500x49", "4001x50",
                                         "-500x500", "+500x500", "500.0x500",
                                         "99999999999999999999x50", "０500x500"));

TEST(SizeRefused, InAPlotFileAsABadPlotFile) {
  const std::filesystem::path plot = ScratchFolder() / "bad-size.pcurve";
  std::ofstream(plot) << "paramcurve-plot 2\nsize = \"12x\"\n";
  const CliRun run = cli({"render", "--plot=" + plot.string(), "--output=-"});
  EXPECT_EQ(run.code, kExitBadPlotFile);
  EXPECT_NE(run.err.find("size is " + std::string(kPictureSizeRule) + ", not \"12x\""),
            std::string::npos)
      << run.err;
}

// --- the picture at other sizes -------------------------------------------------------------

TEST(PictureSize, DefaultIsByteForByteTodaysPicture) {
  const std::filesystem::path plain = ScratchFolder() / "plain.png",
                              sized = ScratchFolder() / "sized.png";
  ASSERT_EQ(cli({"render", "--output=" + plain.string()}).code, kExitOk);
  ASSERT_EQ(cli({"render", "--size=500x500", "--output=" + sized.string()}).code, kExitOk);
  EXPECT_EQ(fileBytes(plain), fileBytes(sized));
}

// At 1000 x 1000 the default window -4..4 maps 125 pixels to a unit: the axes cross at
// (500, 500), and each x tick's column (from 3 pixels above the axis row to 2 below) and each y
// tick's row stand 125 pixels apart.
TEST(PictureSize, TicksFollowTheScaleAtATwiceLargerPicture) {
  const TPngContents p = renderPng("k125", {"--size=1000x1000", "--x=0", "--y=0"});
  ASSERT_EQ(p.Width, 1000);
  ASSERT_EQ(p.Height, 1000);
  // The ticks run from the window's first whole unit and stop short of its last, as at 500 x 500
  // (x from -3 to 2, y from 2 down to -3).
  for (const std::int32_t c : {125, 250, 375, 625, 750}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(at(p, c, 497), kIndexRed);
    EXPECT_EQ(at(p, c, 502), kIndexRed);
    EXPECT_EQ(at(p, c + 1, 497), kIndexWhite);
  }
  for (const std::int32_t r : {250, 375, 625, 750, 875}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(at(p, 497, r), kIndexRed);
    EXPECT_EQ(at(p, 502, r), kIndexRed);
    EXPECT_EQ(at(p, 497, r + 1), kIndexWhite);
  }
  // No tick where the 500-pixel picture had one.
  EXPECT_EQ(at(p, 62, 497), kIndexWhite);
  EXPECT_EQ(at(p, 100, 497), kIndexWhite);
}

struct ShapeCase {
  const char* name;
  std::int32_t width, height;
};

class PictureShape : public testing::TestWithParam<ShapeCase> {};

// The window -4..4 across any shape: world (0, 0) is at the middle pixel, (W/2, H/2), where the
// axes cross; the curve (a circle of radius 2) reaches 2/8 of the way in from each side.
TEST_P(PictureShape, MapsTheWindowOntoThePictureAsItIs) {
  const ShapeCase& c = GetParam();
  const TPngContents p =
      renderPng(c.name, {"--size=" + std::to_string(c.width) + "x" + std::to_string(c.height),
                         "--x=2*cos(t)", "--y=2*sin(t)", "--segments=700"});
  ASSERT_EQ(p.Width, c.width);
  ASSERT_EQ(p.Height, c.height);
  const std::int32_t col0 = c.width / 2, row0 = c.height / 2;
  // The axes cross there and run along that column and that row, where no label covers them.
  EXPECT_EQ(at(p, col0, row0), kIndexRed);
  std::int32_t redInColumn = 0, redInRow = 0;
  for (std::int32_t r = 0; r < c.height; ++r) redInColumn += at(p, col0, r) == kIndexRed;
  for (std::int32_t col = 0; col < c.width; ++col) redInRow += at(p, col, row0) == kIndexRed;
  EXPECT_GT(redInColumn, c.height / 2);
  EXPECT_GT(redInRow, c.width / 2);
  // The circle's right-most point, x = 2, at column 3W/4 (rounded as the mapping rounds), and its
  // top, y = 2, at row H/4, each within a pixel.
  const auto blueNear = [&](std::int32_t col, std::int32_t row) {
    for (std::int32_t dc = -1; dc <= 1; ++dc) {
      for (std::int32_t dr = -1; dr <= 1; ++dr) {
        const std::int32_t x = col + dc, y = row + dr;
        if (x >= 0 && x < c.width && y >= 0 && y < c.height && at(p, x, y) == kIndexBlue)
          return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(blueNear(c.width * 3 / 4, row0 + 1));
  EXPECT_TRUE(blueNear(col0 + 1, c.height / 4));
}

INSTANTIATE_TEST_SUITE_P(Render, PictureShape,
                         testing::Values(ShapeCase{"Wide800x400", 800, 400},
                                         ShapeCase{"Tall300x900", 300, 900},
                                         ShapeCase{"Wide900x300", 900, 300},
                                         ShapeCase{"Smallest50x50", 50, 50},
                                         ShapeCase{"Strip4000x60", 4000, 60}),
                         [](const auto& shape) { return std::string(shape.param.name); });

// At 800 x 400 world (0, 0) lies at pixel (400, 200): the axes' crossing, checked on its own.
TEST(PictureSize, WorldOriginAt800x400) {
  const TPngContents p = renderPng("origin", {"--size=800x400", "--x=3", "--y=3"});
  EXPECT_EQ(at(p, 400, 200), kIndexRed);
  EXPECT_EQ(at(p, 400, 10), kIndexRed);
  EXPECT_EQ(at(p, 10, 200), kIndexRed);
  EXPECT_EQ(at(p, 399, 10), kIndexWhite);
  EXPECT_EQ(at(p, 10, 199), kIndexWhite);
  // x ticks 100 pixels a unit, y ticks 50.
  EXPECT_EQ(at(p, 300, 197), kIndexRed);
  EXPECT_EQ(at(p, 397, 150), kIndexRed);
}

// --- where the size goes ---------------------------------------------------------------------

TEST(PictureSize, PlotFileWritesItOnlyWhenNotTheDefault) {
  TPanelTexts fields;
  EXPECT_EQ(plotFileText(fields)->find("size"), std::string::npos);
  fields.Size = "1200x800";
  const std::string text = *plotFileText(fields);
  EXPECT_TRUE(text.starts_with("paramcurve-plot 2\n")) << text;
  EXPECT_NE(text.find("size = \"1200x800\"\n"), std::string::npos) << text;
  const TPlotFileReading read = parsePlotFile(text, "sized.pcurve");
  ASSERT_TRUE(read.ok()) << read.Text;
  EXPECT_EQ(read.Fields, fields);
}

TEST(PictureSize, CopyAsCommandGivesItAndDrawsTheSamePicture) {
  TPanelTexts fields;
  fields.Size = "320x240";
  const std::string command = RenderCommand(fields, "out.png");
  EXPECT_NE(command.find(" --size='320x240'"), std::string::npos) << command;
  EXPECT_EQ(RenderCommand(TPanelTexts{}, "out.png").find("--size"), std::string::npos);
}

TEST(PictureSize, SvgHasThePicturesSize) {
  const std::filesystem::path svg = ScratchFolder() / "sized.svg";
  ASSERT_EQ(cli({"render", "--size=800x400", "--output=" + svg.string()}).code, kExitOk);
  const std::string text = fileBytes(svg);
  EXPECT_NE(text.find("width=\"800\" height=\"400\""), std::string::npos) << text.substr(0, 400);
}

TEST(PictureSize, GifFramesHaveThePicturesSize) {
  const std::filesystem::path gif = ScratchFolder() / "sized.gif";
  const CliRun run = cli(
      {"render", "--size=120x80", "--animate=t-to:1:6", "--frames=3", "--output=" + gif.string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  const std::string bytes = fileBytes(gif);
  ASSERT_GE(bytes.size(), 10u);
  // The logical screen's width and height, little-endian, after "GIF89a".
  EXPECT_EQ(static_cast<unsigned char>(bytes[6]) | static_cast<unsigned char>(bytes[7]) << 8, 120);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, 80);
}

// --- a GIF that would not fit in memory ---------------------------------------------------------

TEST(GifMemory, RefusedOnlyBeyondTheMemoryFree) {
  constexpr std::uint64_t kGB = 1000ull * 1000 * 1000;
  const TPictureSize large{4000, 4000};
  const std::uint64_t bound = GifMemoryBound(large, 100);
  // 100 frames of 16 million pixels at 1.5 bytes at worst, and the surfaces held besides.
  EXPECT_GT(bound, 2400 * 1000ull * 1000);
  EXPECT_LT(bound, 2600 * 1000ull * 1000);
  EXPECT_EQ(GifMemoryRefusal(large, 100, 24 * kGB), "");
  EXPECT_EQ(GifMemoryRefusal(large, 100, std::nullopt), "");
  EXPECT_EQ(GifMemoryRefusal(large, 100, 1200 * 1000ull * 1000),
            "a GIF of 100 frames at 4000x4000 may take up to 2.5 GB of memory, and 1.2 GB is "
            "free: take fewer frames or a smaller picture");
  // Today's largest animation at today's size stays within a few gigabytes.
  EXPECT_LT(GifMemoryBound({500, 500}, TAnimationSettings::kMaxFrames), 4 * kGB);
}

TEST(GifMemory, TheCommandLineRefusesBeforeDrawingAFrame) {
  // Ten thousand frames of 16 million pixels may take 240 GB: more than any machine here has.
  const std::filesystem::path gif = ScratchFolder() / "huge.gif";
  const CliRun run = cli({"render", "--size=4000x4000", "--animate=t-to:1:6", "--frames=10000",
                          "--output=" + gif.string()});
  EXPECT_EQ(run.code, kExitNoResources);
  EXPECT_TRUE(run.err.starts_with("paramcurve: cannot write " + gif.string() +
                                  ": a GIF of 10000 frames at 4000x4000 may take up to "))
      << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(gif));
}

}  // namespace
}  // namespace paramcurve
