// Several curves from the command line: the options that name them and those refused, each
// curve's pixels against the curve drawn alone, the failing curve named, `points` with and
// without --curve, and "Copy as Command" read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "panel/control_panel.h"
#include "panel/plot_file.h"
#include "panel/render_command.h"
#include "plane/file_writer.h"
#include "plane/png.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;
using test::ScratchFolder;

using test::cli;
using test::CliRun;

std::vector<std::uint8_t> pixelsOf(const std::filesystem::path& png) {
  return test::writtenPng(png).Pixels;
}

// The plot written as a plot file in the folder, for `--plot=`.
std::string plotFile(const TPanelTexts& fields, const std::string& folder,
                     const std::string& name) {
  const std::string path = folder + "/" + name;
  EXPECT_EQ(writeFileWhole(path, *plotFileText(fields)), "");
  return path;
}

// --- the options ----------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;  // the whole of standard error
};

std::string usage(const std::string& what) {
  return "paramcurve: " + what + " (try 'paramcurve --help')\n";
}

class CurveOptionsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(CurveOptionsRefused, AsAUsageErrorNamingTheOption) {
  const std::filesystem::path never = ScratchFolder() / "never.png";
  std::vector<std::string> args = GetParam().args;
  args.push_back("--output=" + never.string());
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, kExitUsage);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_FALSE(std::filesystem::exists(never));
}

INSTANTIATE_TEST_SUITE_P(
    Render, CurveOptionsRefused,
    testing::Values(
        RefusedCase{"CurveThreeWithoutTwo",
                    {"render", "--x=t", "--y.3=t"},
                    usage("--y.3 names curve 3, but no option names curve 2")},
        RefusedCase{"AFlagNamesItsCurveToo",
                    {"render", "--x.2=t", "--hidden.4"},
                    usage("--hidden.4 names curve 4, but no option names curve 3")},
        RefusedCase{"ColourNotOfTheSix",
                    {"render", "--colour.2=red"},
                    usage("--colour.2 must be blue, orange, green, purple, black or olive, "
                          "not 'red'")},
        RefusedCase{"ColourEmpty",
                    {"render", "--colour="},
                    usage("--colour must be blue, orange, green, purple, black or olive, not ''")},
        RefusedCase{"CurveOneHasNoNumber",
                    {"render", "--x.1=t"},
                    usage("unknown option '--x.1=t' for render")},
        RefusedCase{
            "NoLeadingZero", {"render", "--x.02=t"}, usage("unknown option '--x.02=t' for render")},
        RefusedCase{"SixteenCurvesAtMost",
                    {"render", "--x.17=t"},
                    usage("unknown option '--x.17=t' for render")},
        RefusedCase{"ATurnedOffFlagToo",
                    {"render", "--no-hidden.3"},
                    usage("--no-hidden.3 names curve 3, but no option names curve 2")}),
    test::CaseName());

// A plot file's curves count as named: curve 3's option follows a file of two.
TEST(CurveOptions, ACurveAfterThoseOfAPlotFile) {
  TPanelTexts two;
  two.Curves.Count = 2;
  const std::string folder = ScratchFolder().string();
  const std::string plot = plotFile(two, folder, "two.pcurve");
  const std::string out = folder + "/three.pcurve";
  ASSERT_EQ(cli({"render", "--plot=" + plot, "--x.3=t", "--output=" + out}).code, kExitOk);
  const TPlotFileReading read = readPlotFile(out);
  ASSERT_TRUE(read.ok()) << read.Text;
  EXPECT_EQ(CurveCount(read.Fields), 3u);
  EXPECT_EQ(LaterCurve(read.Fields, 3).Eq1, "t");
}

// --- the pictures ----------------------------------------------------------------------------

// Three plots of several curves, overlapping, in different colours, one of them hidden.
std::vector<std::pair<const char*, TPanelTexts>> plots() {
  TPanelTexts two;
  two.Curves.Count = 2;
  LaterCurve(two, 2).Eq1 = "2*cos(t)";
  LaterCurve(two, 2).Eq2 = "2*sin(t)";
  LaterCurve(two, 2).Seg = "60";
  TPanelTexts three = two;
  three.Curves.Count = 4;
  three.EditT2 = "3.1416";
  LaterCurve(three, 2).Colour = "green";
  LaterCurve(three, 3).Eq1 = "t-3";
  LaterCurve(three, 3).Eq2 = "SIN(2*t)*3";
  LaterCurve(three, 3).T2 = "6";
  LaterCurve(three, 3).Colour = "purple";
  // Hidden: it would cover much of the others.
  LaterCurve(three, 4).Eq1 = "3*cos(t)";
  LaterCurve(three, 4).Eq2 = "3*sin(t)";
  LaterCurve(three, 4).Hidden = true;
  TPanelTexts firstHidden = three;
  firstHidden.Hidden1 = true;
  firstHidden.CheckBox1 = false;
  return {{"TwoCurves", two}, {"ThreeShownOfFour", three}, {"CurveOneHidden", firstHidden}};
}

class CurvesPicture : public testing::TestWithParam<std::pair<const char*, TPanelTexts>> {};

// Each shown curve's pixels are those it draws alone, in its colour, a later curve over an
// earlier one, the axes once beneath them all.
TEST_P(CurvesPicture, IsTheSingleCurvesLaidOverEachOther) {
  const TPanelTexts& fields = GetParam().second;
  const std::string folder = ScratchFolder().string();
  // The plot itself from options, as a user types them.
  std::vector<std::string> args{"render", "--output=" + folder + "/all.png"};
  for (const TFieldRow& row : kFieldRows) {
    if (!WrittenField(fields, row)) continue;
    if (isTextField(row)) {
      args.push_back("--" + std::string(row.name) + "=" + FieldText(fields, row.field));
    } else if (FieldFlag(fields, row.field) != flagDefault(row)) {
      args.push_back("--" + optionName(row));
    }
  }
  const CliRun all = cli(args);
  ASSERT_EQ(all.code, kExitOk) << all.err;

  TPanelTexts axes = SingleCurve(fields, 1);
  axes.Hidden1 = true;
  ASSERT_EQ(cli({"render", "--plot=" + plotFile(axes, folder, "axes.pcurve"),
                 "--output=" + folder + "/axes.png"})
                .code,
            kExitOk);
  const std::vector<std::uint8_t> background = pixelsOf(folder + "/axes.png");
  std::vector<std::uint8_t> expected = background;
  int points = 0;
  for (std::size_t k = 1; k <= CurveCount(fields); ++k) {
    if (CurveHidden(fields, k)) continue;
    const std::string name = "curve" + std::to_string(k);
    const CliRun alone =
        cli({"render", "--plot=" + plotFile(SingleCurve(fields, k), folder, name + ".pcurve"),
             "--output=" + folder + "/" + name + ".png"});
    ASSERT_EQ(alone.code, kExitOk) << alone.err;
    points += std::stoi(alone.out.substr(alone.out.find('=') + 1));
    const std::vector<std::uint8_t> own = pixelsOf(folder + "/" + name + ".png");
    ASSERT_EQ(own.size(), expected.size());
    int drawn = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (own[i] == background[i]) continue;
      EXPECT_EQ(own[i], CurveColourIndex(fields, k)) << name << " at " << i;
      expected[i] = own[i];
      ++drawn;
    }
    EXPECT_GT(drawn, 50) << name;
  }
  const std::vector<std::uint8_t> got = pixelsOf(folder + "/all.png");
  ASSERT_EQ(got.size(), expected.size());
  int differ = 0;
  for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i];
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(all.out, "points=" + std::to_string(points) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Plots, CurvesPicture, testing::ValuesIn(plots()),
                         [](const auto& p) { return std::string(p.param.first); });

// The first curve that fails ends the Draw, named before its message; the curves before it
// stay drawn, and the exit status is the message's or the fault's.
struct FailingCase {
  const char* name;
  std::vector<std::string> curve2;  // curve 2's options, as curve 1's
  int code;
};

class FailingCurve : public testing::TestWithParam<FailingCase> {};

TEST_P(FailingCurve, IsNamedAndTheCurvesBeforeItStay) {
  const std::string folder = ScratchFolder().string();
  std::vector<std::string> several{"render", "--output=" + folder + "/several.png", "--t-to=3"};
  std::vector<std::string> alone{"render", "--output=" + folder + "/alone.png"};
  for (const std::string& option : GetParam().curve2) {
    const std::size_t eq = option.find('=');
    several.push_back(option.substr(0, eq) + ".2" + option.substr(eq));
    alone.push_back(option);
  }
  several.push_back("--y.3=t");  // never reached
  const CliRun failed = cli(several);
  const CliRun own = cli(alone);
  EXPECT_EQ(failed.code, GetParam().code);
  EXPECT_EQ(own.code, GetParam().code);
  EXPECT_EQ(failed.err, "curve 2: " + own.err);
  EXPECT_EQ(failed.out, "");

  const CliRun first =
      cli({"render", "--output=" + folder + "/first.png", "--t-to=3", "--hidden.2", "--x.2=t"});
  ASSERT_EQ(first.code, kExitOk);
  EXPECT_EQ(pixelsOf(folder + "/several.png"), pixelsOf(folder + "/first.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Render, FailingCurve,
    testing::Values(FailingCase{"CompileMessage", {"--x=2*", "--y=t"}, kExitMessage},
                    FailingCase{"EvaluationMessage", {"--x=t", "--y=LN(T-1)"}, kExitMessage},
                    FailingCase{"ReadingItsRange", {"--x=t", "--y=t", "--t-to=abc"}, kExitMessage},
                    FailingCase{"FaultInItsStep", {"--x=t", "--y=t", "--segments=0"}, kExitFault}),
    test::CaseName());

// An animation's failing frame is named first, then the curve.
TEST(FailingCurve, InAnAnimationAfterTheFrame) {
  const std::string gif = (ScratchFolder() / "a.gif").string();
  const CliRun run = cli({"render", "--animate=t-to.2:0.5:3", "--frames=3", "--x.2=t",
                          "--y.2=SQRT(2-T)", "--output=" + gif});
  const CliRun alone = cli({"eval", "SQRT(2-T)", "--t=3"});
  EXPECT_EQ(run.code, alone.code);
  // Frames count from 0; the last reaches beyond t = 2 (t goes a step past its end).
  EXPECT_EQ(run.err.substr(run.err.rfind("frame=")), "frame=2: curve 2: " + alone.err);
  // A later curve's number field moves as curve 1's does.
  EXPECT_EQ(cli({"render", "--animate=t-to.2:0.5:1", "--frames=3", "--x.2=t", "--y.2=SQRT(2-T)",
                 "--output=" + gif})
                .code,
            kExitOk);
}

// --- points ----------------------------------------------------------------------------------

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// With several curves each shown curve's points follow its number, counted within the curve,
// as --curve=K prints them alone; a hidden curve is left out but printed when asked for.
TEST(Points, EveryShownCurveAfterItsNumberAndEachAloneWithCurve) {
  const std::vector<std::string> plot{"--x.2=2*cos(t)", "--y.2=t",     "--segments.2=3",
                                      "--x.3=t",        "--y.3=t",     "--hidden.3",
                                      "--segments=4",   "--format=csv"};
  auto points = [&](std::vector<std::string> more) {
    std::vector<std::string> args{"points"};
    args.insert(args.end(), plot.begin(), plot.end());
    args.insert(args.end(), more.begin(), more.end());
    return cli(args);
  };
  const CliRun all = points({});
  ASSERT_EQ(all.code, kExitOk) << all.err;
  const std::vector<std::string> table = lines(all.out);
  EXPECT_EQ(table[0], "curve,point,t,x,y,visible");
  std::vector<std::string> expected;
  for (const char* k : {"1", "2"}) {
    const CliRun alone = points({std::string("--curve=") + k});
    ASSERT_EQ(alone.code, kExitOk);
    const std::vector<std::string> own = lines(alone.out);
    EXPECT_EQ(own[0], "point,t,x,y,visible");
    for (std::size_t i = 1; i < own.size(); ++i) expected.push_back(k + std::string(",") + own[i]);
  }
  EXPECT_EQ(std::vector<std::string>(table.begin() + 1, table.end()), expected);
  ASSERT_EQ(expected.size(), 6u + 5);  // a step past t's end, as with one curve
  EXPECT_EQ(table[7], "2,1,0,2,0,yes");

  const CliRun hidden = points({"--curve=3"});
  EXPECT_EQ(hidden.code, kExitOk);
  EXPECT_EQ(lines(hidden.out).size(), 1u + 501);
  for (const char* bad : {"--curve=4", "--curve=0", "--curve=x", "--curve="}) {
    const CliRun refused = points({bad});
    EXPECT_EQ(refused.code, kExitUsage) << bad;
    EXPECT_EQ(refused.err, usage("--curve must be a curve of the plot, from 1 to 3")) << bad;
    EXPECT_EQ(refused.out, "");
  }
}

// A failing curve ends the table with the points sampled before it failed, named on stderr.
TEST(Points, AFailingCurveEndsTheTable) {
  const CliRun run =
      cli({"points", "--segments=2", "--x.2=t", "--y.2=LN(2-T)", "--segments.2=4", "--t-to.2=4"});
  EXPECT_EQ(run.code, kExitMessage);
  const CliRun alone = cli({"points", "--x=t", "--y=LN(2-T)", "--segments=4", "--t-to=4"});
  EXPECT_EQ(run.err, "curve 2: " + alone.err);
  const std::vector<std::string> table = lines(run.out), own = lines(alone.out);
  ASSERT_EQ(own.size(), 1u + 2);
  // Curve 1's three points and the one a step past t's end, then curve 2's two before t = 2.
  ASSERT_EQ(table.size(), 1u + 4 + 2);
  for (std::size_t i = 1; i < own.size(); ++i) EXPECT_EQ(table[4 + i], "2\t" + own[i]);
}

// --- Copy as Command --------------------------------------------------------------------------

// The words of a line that ShellQuote wrote: single-quoted stretches, '\'' a quote.
std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\'') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '\'') {
      quoted = inWord = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

TEST(CopyAsCommand, EveryCurveReadsBackToTheSameTexts) {
  for (auto [name, fields] : plots()) {
    LaterCurve(fields, 2).Eq2 = "it's \"quoted\"";
    const std::string png = (ScratchFolder() / "command.png").string();
    const std::vector<std::string> words = shellWords(RenderCommand(fields, png));
    ASSERT_GT(words.size(), 2u);
    EXPECT_EQ(words[0], "paramcurve");
    CliArgs args;
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::string& w = words[i];
      const std::size_t eq = w.find('=');
      if (eq == std::string::npos) {
        args.flags.push_back(w.substr(2));
      } else if (!w.starts_with("--output=")) {
        args.options.emplace_back(w.substr(2, eq - 2), w.substr(eq + 1));
      }
    }
    std::ostringstream err;
    TPanelTexts read;
    ASSERT_EQ(ReadRenderFields(args, read, err), kExitOk) << err.str();
    EXPECT_TRUE(read == fields) << name;
    // And the command line takes every word of it.
    const CliRun run = cli(std::vector<std::string>(words.begin() + 1, words.end()));
    EXPECT_EQ(run.code, kExitMessage) << name << run.err;  // curve 2's y is no equation
  }
}

// --- SVG -----------------------------------------------------------------------------------

TEST(CurvesSvg, OneGroupACurveInItsColourNamedByItsTitle) {
  const CliRun run = cli({"render", "--output=-", "--format=svg", "--segments=40", "--x.2=t-2",
                          "--y.2=t", "--colour.2=orange", "--x.3=t", "--y.3=t", "--hidden.3"});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  const std::string& svg = run.out;
  const std::size_t one = svg.find("<g>\n<title>curve 1: x = 3*sin(3*t), y = 3*cos(5*t)</title>\n");
  const std::size_t two = svg.find("<g>\n<title>curve 2: x = t-2, y = t</title>\n");
  ASSERT_NE(one, std::string::npos) << svg;
  ASSERT_NE(two, std::string::npos) << svg;
  EXPECT_LT(one, two);
  EXPECT_EQ(svg.find("curve 3"), std::string::npos);
  const std::string first = svg.substr(one, two - one), second = svg.substr(two);
  EXPECT_NE(first.find("<polyline"), std::string::npos);
  EXPECT_EQ(first.find("stroke=\"#cc6600\""), std::string::npos);
  EXPECT_NE(second.find("stroke=\"#cc6600\""), std::string::npos);
  EXPECT_EQ(second.find("stroke=\"#0000ff\""), std::string::npos);
}

}  // namespace
}  // namespace paramcurve
