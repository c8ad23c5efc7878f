// paramcurve render, in-process: exit codes, the texts on stdout and stderr, the PNG it leaves,
// and the default plots against their golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "cli/cli.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/bitmap.h"
#include "plane/draw2d.h"
#include "plane/png.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::FolderEntries;
using test::PrintTo;
using test::ScratchFolder;

// The result of one in-process render: the exit code and everything written to each stream, which
// the tests compare whole, trailing newlines included.
struct RenderRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs runRender with string streams in place of stdout and stderr, so the exact texts can be
// checked without starting a process.
RenderRun render(CliArgs args) {
  std::ostringstream out, err;
  RenderRun run;
  run.code = runRender(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// args is taken by value, so a case's own CliArgs is not changed. The output option is appended
// after whatever options the case already has.
CliArgs withOutput(const std::filesystem::path& file, CliArgs args = {}) {
  args.options.emplace_back("output", file.string());
  return args;
}

// The palette is fixed, so one index stands for one colour and counting an index counts the pixels
// of that colour.
int countIndex(const TPngContents& png, std::uint8_t index) {
  return static_cast<int>(std::count(png.Pixels.begin(), png.Pixels.end(), index));
}

// One parametrized outcome: the options, the expected exit code, and the exact stdout and stderr
// texts.
struct OutcomeCase {
  const char* name;
  CliArgs args;
  int code;
  std::string out;
  std::string err;
};

class RenderOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// Every outcome of the Draw command still leaves the surface, as it stands, in the file.
TEST_P(RenderOutcomeTest, ReportsAndWritesThePng) {
  const OutcomeCase& c = GetParam();
  const auto file = ScratchFolder() / "plot.png";
  const RenderRun run = render(withOutput(file, c.args));
  EXPECT_EQ(run.code, c.code);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  TPngContents png;
  ASSERT_EQ(ReadPng(file.string(), png), "");
  EXPECT_EQ(png.Width, 500);
  EXPECT_EQ(png.Height, 500);
  EXPECT_EQ(png.ColourType, 3);
  // A run that ends in a message or a fault still writes the file, but it holds no curve: the
  // curve's blue index must not appear, while axes may.
  if (c.code != kExitOk) {
    EXPECT_EQ(countIndex(png, kIndexBlue), 0);
  }
}

// Builds CliArgs from option pairs and bare flags, the two lists each case needs.
CliArgs options(std::vector<std::pair<std::string, std::string>> list,
                std::vector<std::string> flags = {}) {
  CliArgs args;
  args.options = std::move(list);
  args.flags = std::move(flags);
  return args;
}

// TenSegments steps t from 0 to 1 by 0.1, and the count of 12 covers t = 0 up to 1.1, one step
// past t-to. The dispatcher test below shows the same with 7 points for 5 segments. Messages end
// in a newline, while faults add a full stop first.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RenderOutcomeTest,
    ::testing::Values(OutcomeCase{"Defaults", {}, kExitOk, "points=501\n", ""},
                      OutcomeCase{"NoAxes", options({}, {"no-axes"}), kExitOk, "points=501\n", ""},
                      OutcomeCase{
                          "TenSegments",
                          options({{"t-to", "1"}, {"segments", "10"}, {"x", "T"}, {"y", "T*T"}}),
                          kExitOk, "points=12\n", ""},
                      OutcomeCase{"Message", options({{"x", "LN(T)"}}), kExitMessage, "",
                                  std::string(kMsgBadLogArgument) + "\n"},
                      OutcomeCase{"CompileMessage", options({{"y", "(T"}}), kExitMessage, "",
                                  std::string(kMsgBadExpression) + "\n"},
                      OutcomeCase{"TooManyPoints", options({{"segments", "800"}}), kExitMessage, "",
                                  std::string(kMsgTooManyPoints) + "\n"},
                      OutcomeCase{"EmptyWindowFault", options({{"x-from", "4"}}), kExitFault, "",
                                  std::string(kFaultDivisionByZero) + ".\n"},
                      OutcomeCase{"FieldOverflowFault", options({{"y-to", "1e40"}}), kExitFault, "",
                                  std::string(kFaultOverflow) + ".\n"},
                      OutcomeCase{"SegmentsFault", options({{"segments", "1e10"}}), kExitFault, "",
                                  std::string(kFaultInvalidOperation) + ".\n"}),
    test::CaseName());

TEST(RenderTest, FaultWritesTheSurfaceAsItStood) {
  const auto file = ScratchFolder() / "plot.png";
  // The x axis line is drawn along row 250, then the reversed window faults in the scale search
  // before any tick.
  const RenderRun run = render(withOutput(file, options({{"x-to", "-5"}})));
  EXPECT_EQ(run.code, kExitFault);
  TPngContents png;
  ASSERT_EQ(ReadPng(file.string(), png), "");
  // Only the x axis is red, and it fills all 500 pixels of row 250. The other 499 rows are all
  // white, so no y axis or tick was drawn before the fault.
  EXPECT_EQ(countIndex(png, kIndexRed), 500);
  EXPECT_TRUE(std::all_of(png.Pixels.begin() + 250 * 500, png.Pixels.begin() + 251 * 500,
                          [](std::uint8_t p) { return p == kIndexRed; }));
  EXPECT_EQ(countIndex(png, kIndexWhite), 499 * 500);
}

// The file holds the surface that the Draw command leaves on a plane fresh from start-up.
TEST(RenderTest, PngHoldsTheSurfaceWithTheFixedPalette) {
  const auto file = ScratchFolder() / "plot.png";
  ASSERT_EQ(render(withOutput(file)).code, kExitOk);
  // A second drawing of the defaults, on a plane set up the way the command sets up its own, gives
  // the surface the file must match.
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  // The in-process draw must report the same 501 points as the command before the two surfaces are
  // compared byte for byte.
  ASSERT_EQ(panel.Param_Curve(TPanelTexts{}, *plane).Points, 501);

  TPngContents png;
  ASSERT_EQ(ReadPng(file.string(), png), "");
  EXPECT_EQ(png.ColourType, 3);
  EXPECT_EQ(png.BitDepth, 8);
  const TColorTable palette = FixedPalette();
  EXPECT_EQ(png.Palette, std::vector<TRGBQuad>(palette.begin(), palette.end()));
  EXPECT_EQ(png.Pixels, test::SurfaceBytes(plane->Image1.Picture));
}

TEST(RenderTest, WithoutOutputIsAUsageError) {
  // The folder is taken before the runs, so its emptiness afterwards shows that none of the
  // refused runs wrote a file into it.
  const auto folder = ScratchFolder();
  for (const CliArgs& args : {CliArgs{}, options({{"x", "T"}}), options({{"output", ""}})}) {
    const RenderRun run = render(args);
    EXPECT_EQ(run.code, kExitUsage);
    EXPECT_EQ(run.out, "");
    // Each refusal is a single line ending in a newline, and nothing goes to stdout.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
  }
  EXPECT_TRUE(FolderEntries(folder).empty());
}

struct UnwritableCase {
  const char* name;
  std::filesystem::path target;  // within the scratch folder
  bool targetIsFolder;
};

class RenderUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(RenderUnwritableTest, NamesTheFileAndLeavesNothing) {
  const auto folder = ScratchFolder();
  const auto file = folder / GetParam().target;
  // The folder case puts a directory at the output path, so writing a file there must fail.
  if (GetParam().targetIsFolder) std::filesystem::create_directory(file);
  const auto before = FolderEntries(folder);
  const RenderRun run = render(withOutput(file));
  EXPECT_EQ(run.code, kExitCantWrite);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // The message must name the path it could not write. The folder listing must be unchanged, so no
  // partial file is left, and a folder target must still be a folder.
  EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
  EXPECT_EQ(FolderEntries(folder), before);
  EXPECT_EQ(std::filesystem::is_directory(file), GetParam().targetIsFolder);
}

INSTANTIATE_TEST_SUITE_P(Targets, RenderUnwritableTest,
                         ::testing::Values(UnwritableCase{"MissingFolder", "absent/plot.png",
                                                          false},
                                           UnwritableCase{"TargetIsAFolder", "plot.png", true}),
                         test::CaseName());

// Through the dispatcher: the option names reach the right fields.
TEST(RenderTest, CommandLineOptionsFillTheFields) {
  const auto file = ScratchFolder() / "plot.png";
  std::ostringstream out, err;
  // Passes the options as typed on a command line through runCli, so each --name=value must reach
  // its own field. The window 0..2 on a 500-pixel side gives 250 pixels a unit.
  const int code =
      runCli({"render", "--output=" + file.string(), "--x=T", "--y=T", "--x-from=0", "--x-to=2",
              "--y-from=0", "--y-to=2", "--t-from=0.5", "--t-to=1", "--segments=5", "--no-axes"},
             out, err);
  EXPECT_EQ(code, kExitOk) << err.str();
  EXPECT_EQ(out.str(), "points=7\n");
  TPngContents png;
  ASSERT_EQ(ReadPng(file.string(), png), "");
  // --no-axes leaves no red pixel at all.
  EXPECT_EQ(countIndex(png, kIndexRed), 0);
  // The diagonal from t = 0.5 to 1.1 at 250 pixels a unit: (125, 375) to (275, 225).
  EXPECT_EQ(png.Pixels[375 * 500 + 125], kIndexBlue);
  EXPECT_EQ(png.Pixels[225 * 500 + 275], kIndexBlue);
  // A 45-degree line from column 125 to column 275 puts one pixel in each of 151 columns.
  EXPECT_EQ(countIndex(png, kIndexBlue), 151);
}

// --- Golden images --------------------------------------------------------------------------

struct GoldenCase {
  const char* name;  // also the golden file's name, without ".png"
  CliArgs args;
};

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Writes the differing pixels in red over a white plane, to look at beside the actual image.
void writeDiff(const TPngContents& actual, const TPngContents& golden, const std::string& path) {
  TBitmap diff;
  diff.SetSize(actual.Width, actual.Height);
  diff.SetColorTable(FixedPalette());
  for (std::int32_t r = 0; r < actual.Height; ++r) {
    std::uint8_t* row = diff.ScanLine(r);
    for (std::int32_t c = 0; c < actual.Width; ++c) {
      // The index is computed in size_t, so row times width cannot overflow an int. golden is
      // indexed with actual's width, which holds because the caller asserts equal sizes first.
      const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(actual.Width) +
                            static_cast<std::size_t>(c);
      row[c] = actual.Pixels[i] == golden.Pixels[i] ? kIndexWhite : kIndexRed;
    }
  }
  EXPECT_EQ(WritePalettePng(path, diff), "");
}

TEST_P(GoldenTest, MatchesPixelForPixel) {
  const GoldenCase& c = GetParam();
  const auto file = ScratchFolder() / "plot.png";
  const RenderRun run = render(withOutput(file, c.args));
  ASSERT_EQ(run.code, kExitOk) << run.err;
  TPngContents actual;
  ASSERT_EQ(ReadPng(file.string(), actual), "");
  const TColorTable palette = FixedPalette();
  // The palette is checked against FixedPalette on its own, so a palette change fails apart from
  // any pixel difference.
  EXPECT_TRUE(
      std::equal(actual.Palette.begin(), actual.Palette.end(), palette.begin(), palette.end()));

  const std::filesystem::path golden =
      std::filesystem::path(PARAMCURVE_GOLDEN_DIR) / (std::string(c.name) + ".png");
  const char* update = std::getenv("PARAMCURVE_UPDATE_GOLDEN");
  // With PARAMCURVE_UPDATE_GOLDEN=1 the new render replaces the golden file and the test is
  // skipped instead of compared.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::copy_file(file, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden rewritten: " << golden.string();
  }

  TPngContents expected;
  ASSERT_EQ(ReadPng(golden.string(), expected), "")
      << "no golden image; render it once with PARAMCURVE_UPDATE_GOLDEN=1";
  // Asserted rather than expected, because the loop below indexes both pixel arrays by the actual
  // width and height.
  ASSERT_EQ(actual.Width, expected.Width);
  ASSERT_EQ(actual.Height, expected.Height);
  EXPECT_EQ(actual.Palette, expected.Palette);

  int differing = 0;
  // The bounding box starts inverted, with left at the width and right at -1, so the first
  // differing pixel sets all four edges.
  std::int32_t left = actual.Width, top = actual.Height, right = -1, bottom = -1;
  for (std::int32_t r = 0; r < actual.Height; ++r) {
    for (std::int32_t col = 0; col < actual.Width; ++col) {
      const std::size_t i = static_cast<std::size_t>(r * actual.Width + col);
      if (actual.Pixels[i] == expected.Pixels[i]) continue;
      ++differing;
      left = std::min(left, col);
      right = std::max(right, col);
      top = std::min(top, r);
      bottom = std::max(bottom, r);
    }
  }
  if (differing == 0) return;
  // On any difference, the actual image and a red-on-white diff image are kept under the test
  // output folder, named after the case, for a look beside the golden.
  const auto base = test::TestOutputFolder() / c.name;
  const std::string actualPath = base.string() + ".actual.png";
  const std::string diffPath = base.string() + ".diff.png";
  std::filesystem::copy_file(file, actualPath, std::filesystem::copy_options::overwrite_existing);
  writeDiff(actual, expected, diffPath);
  ADD_FAILURE() << differing << " pixels differ from " << golden.string() << ", within columns "
                << left << ".." << right << " and rows " << top << ".." << bottom
                << "\n  actual: " << actualPath << "\n  diff:   " << diffPath;
}

// Each case's name is also the name of its golden file.
INSTANTIATE_TEST_SUITE_P(Plots, GoldenTest,
                         ::testing::Values(GoldenCase{"default_axes", {}},
                                           GoldenCase{"default_no_axes", options({}, {"no-axes"})}),
                         test::CaseName());

}  // namespace
}  // namespace paramcurve
