// The picture's options on the command line: --grid, --defined-parts and --family, their
// pictures against the Draw's, their notes and exit codes, and their refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/plot_file.h"
#include "panel/start_up.h"
#include "plane/png.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::cli;
using test::CliRun;
using test::ScratchFolder;

std::vector<std::uint8_t> pixelsOf(const std::filesystem::path& png) {
  return test::writtenPng(png).Pixels;
}

// The pixels the in-process Draw leaves on the plane's picture for these fields, so every render
// here is checked against what the windows would draw.
std::vector<std::uint8_t> drawnPixels(const TPanelTexts& fields) {
  return test::SurfaceBytes(DrawFresh(fields).Plane->Image1.Picture);
}

TEST(GridOption, RendersTheDrawsGridAndAPlotFileKeepsIt) {
  const std::filesystem::path png = ScratchFolder() / "grid.png";
  const CliRun run = cli({"render", "--grid", "--size=800x400", "--output=" + png.string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  TPanelTexts fields;
  fields.Grid = true;
  fields.Size = "800x400";
  EXPECT_EQ(pixelsOf(png), drawnPixels(fields));

  const std::filesystem::path plot = ScratchFolder() / "grid.pcurve";
  // The same --grid option saved to a plot file must come back as Grid set when the file is read.
  ASSERT_EQ(cli({"render", "--grid", "--output=" + plot.string()}).code, kExitOk);
  const TPlotFileReading read = readPlotFile(plot.string());
  ASSERT_TRUE(read.ok()) << read.Text;
  EXPECT_TRUE(read.Fields.Grid);
  // --no-grid turns off the grid a plot file has.
  ASSERT_EQ(
      cli({"render", "--plot=" + plot.string(), "--no-grid", "--output=" + png.string()}).code,
      kExitOk);
  // The file holds otherwise default fields, so with its grid turned off the picture is the
  // default one.
  EXPECT_EQ(pixelsOf(png), drawnPixels(TPanelTexts{}));
}

// x = T, y = 1/T from -2 by 0.25: point 9 is t = 0.
const std::vector<std::string> kReciprocal{"--x=T", "--y=1/T", "--t-from=-2", "--t-to=2",
                                           "--segments=16"};

// args is taken by value and returned with more appended; the caller's vector is unchanged.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(DefinedPartsOption, RenderDrawsWhatHasAValueTellsWhatNotAndSucceeds) {
  const std::filesystem::path png = ScratchFolder() / "parts.png";
  const std::vector<std::string> render = with({"render", "--output=" + png.string()}, kReciprocal);
  const CliRun off = cli(render);
  EXPECT_EQ(off.code, kExitMessage);
  // Without --defined-parts the division by zero at t = 0 stops the draw with kExitMessage, and
  // its first line is that message.
  EXPECT_EQ(off.err.substr(0, off.err.find('\n')), std::string(kMsgDivisionByZero));

  const CliRun on = cli(with(render, {"--defined-parts"}));
  ASSERT_EQ(on.code, kExitOk) << on.err;
  // With --defined-parts the undefined point is left out and the render succeeds, reporting 18
  // points.
  EXPECT_EQ(on.out, "points=18\n");
  TPanelTexts fields;
  fields.EditEq1 = "T";
  fields.EditEq2 = "1/T";
  fields.EditT1 = "-2";
  fields.EditT2 = "2";
  fields.EditSeg = "16";
  fields.DefinedParts = true;
  const TFreshDraw drawn = DrawFresh(fields);
  // The note on standard error is LeftOutNote of the in-process Draw's outcome, and it begins with
  // the count, t value and point number of the first point left out.
  EXPECT_EQ(on.err, LeftOutNote(drawn.Outcome) + "\n");
  EXPECT_EQ(
      on.err.rfind(
          "1 point left out; the first at t = 0 (point 9): " + std::string(kMsgDivisionByZero), 0),
      0U)
      << on.err;
  EXPECT_EQ(pixelsOf(png), test::SurfaceBytes(drawn.Plane->Image1.Picture));
}

TEST(DefinedPartsOption, PointsMarksThePointsLeftOut) {
  const CliRun off = cli(with({"points", "--format=csv"}, kReciprocal));
  EXPECT_EQ(off.code, kExitMessage);
  const CliRun on = cli(with({"points", "--format=csv", "--defined-parts"}, kReciprocal));
  ASSERT_EQ(on.code, kExitOk) << on.err;
  // Up to the point left out, the table is the one the failing Draw printed.
  EXPECT_EQ(on.out.substr(0, off.out.size()), off.out);
  // The 17 characters are the 16 of row 9, with t = 0 and empty x and y marked undefined, followed
  // by the first character of row 10, showing that the table goes on.
  EXPECT_EQ(on.out.substr(off.out.size(), 17), "9,0,,,undefined\n1");
  EXPECT_NE(on.err.find("1 point left out"), std::string::npos);
  // With several curves the curve's number leads, and the note names the curve.
  const CliRun two = cli(with({"points", "--defined-parts", "--x.2=T", "--y.2=1/T", "--t-from.2=-2",
                               "--t-to.2=2", "--segments.2=16"},
                              {}));
  ASSERT_EQ(two.code, kExitOk) << two.err;
  EXPECT_NE(two.out.find("\n2\t9\t0\t\t\tundefined\n"), std::string::npos);
  EXPECT_NE(two.err.find("(point 9 of curve 2)"), std::string::npos) << two.err;
}

TEST(FamilyOption, RendersTheDrawsFamily) {
  const std::filesystem::path png = ScratchFolder() / "family.png";
  const CliRun run = cli({"render", "--x=3*sin(K*t)", "--param-K-from=1", "--param-K-to=3",
                          "--family=param-K:5", "--output=" + png.string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // 5 members of the family make 2505 = 5 × 501 points, 501 being the count for one default curve.
  EXPECT_EQ(run.out, "points=2505\n");
  TPanelTexts fields;
  fields.EditEq1 = "3*sin(K*t)";
  fields.Param('K').From = "1";
  fields.Param('K').To = "3";
  fields.Family = "param-K:5";
  EXPECT_EQ(pixelsOf(png), drawnPixels(fields));
}

TEST(FamilyOption, ATextThatIsNoFamilyIsAUsageErrorNamingTheRule) {
  const std::filesystem::path never = ScratchFolder() / "never.png";
  // Refused texts include a lower-case letter, member counts of 1 and 17, the letter T and a
  // missing "param-" prefix. Each gets the one usage line quoting the rule and the text, and no
  // file is written.
  for (const char* text : {"param-k:5", "param-K:1", "param-K:17", "param-T:5", "K:5", " "}) {
    SCOPED_TRACE(text);
    const CliRun run =
        cli({"render", std::string("--family=") + text, "--output=" + never.string()});
    EXPECT_EQ(run.code, kExitUsage);
    EXPECT_EQ(run.err, "paramcurve: --family must be " + std::string(kFamilyRule) + ", not '" +
                           text + "' (try 'paramcurve --help')\n");
    EXPECT_FALSE(std::filesystem::exists(never));
  }
  // The empty text is no family: the plot as without the option.
  EXPECT_EQ(cli({"render", "--family=", "--output=" + never.string()}).code, kExitOk);
}

TEST(FamilyOption, APlotFileKeepsItAndPointsListsTheMembers) {
  const std::filesystem::path plot = ScratchFolder() / "family.pcurve";
  ASSERT_EQ(cli({"render", "--x=3*sin(K*t)", "--family=param-K:3", "--grid", "--defined-parts",
                 "--output=" + plot.string()})
                .code,
            kExitOk);
  const TPlotFileReading read = readPlotFile(plot.string());
  ASSERT_TRUE(read.ok()) << read.Text;
  EXPECT_EQ(read.Fields.Family, "param-K:3");
  EXPECT_TRUE(read.Fields.Grid);
  EXPECT_TRUE(read.Fields.DefinedParts);
  // With a family, points adds a leading curve column. With 1 segment, each member's first row
  // starts with its label, 1/1 to 1/3 for the 3 members.
  const CliRun points = cli({"points", "--plot=" + plot.string(), "--segments=1"});
  ASSERT_EQ(points.code, kExitOk) << points.err;
  EXPECT_EQ(points.out.substr(0, points.out.find('\n')), "curve\tpoint\tt\tx\ty\tvisible");
  for (const char* member : {"\n1/1\t1\t", "\n1/2\t1\t", "\n1/3\t1\t"})
    EXPECT_NE(points.out.find(member), std::string::npos) << points.out;
}

}  // namespace
}  // namespace paramcurve
