// render with plot files, sound and animations, and the points table: in-process through the
// dispatcher, and the real binary where standard input is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "panel/control_panel.h"
#include "panel/curve_sound.h"
#include "panel/frame_values.h"
#include "panel/plot_file.h"
#include "plane/png.h"
#include "support/gif.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::FolderEntries;
using test::PrintTo;
using test::ScratchFolder;

using test::cli;
using test::CliRun;

// Reads the whole file in binary mode through stream-buffer iterators, so PNG, GIF and WAV bytes
// come back unchanged. A file that cannot be opened yields an empty string, not an error.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary ofstream is destroyed at the end of the statement, which flushes and closes the
// file before the next line reads it or hands it to the program. Binary mode writes the newlines
// exactly as given.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Counts '\n' characters, so a last line without a newline is not counted: "a\n" gives 1, "a\nb"
// gives 1 and "" gives 0. The tests use it to demand exactly one message line on standard error.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The PNG that plain render writes for these options.
std::string renderPng(const std::filesystem::path& folder, std::vector<std::string> options) {
  const auto file = folder / "reference.png";
  options.insert(options.begin(), "render");
  options.push_back("--output=" + file.string());
  const CliRun run = cli(options);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
  // void, and this helper returns the bytes.
  EXPECT_EQ(run.code, kExitOk) << run.err;
  std::string bytes = fileBytes(file);
  // The reference is deleted so that later checks of the folder's entries, such as the count of
  // three in FrameFilesEqualRenderedPngs, see only what the tested run wrote.
  std::filesystem::remove(file);
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Usage errors: exit 64, one line, nothing written.

struct UsageCase {
  const char* name;
  std::vector<std::string> args;  // {OUT} stands for a file in the scratch folder
};

class RenderUsage : public testing::TestWithParam<UsageCase> {};

// A usage error must exit with kExitUsage, print nothing on standard output, print one line on
// standard error and create nothing, so the refusal has to come before any file is opened.
TEST_P(RenderUsage, RefusesAndWritesNothing) {
  const auto folder = ScratchFolder();
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    // Only the first "{OUT}" in each argument is replaced, and 5 is the length of that marker. For
    // example "--output={OUT}.gif" becomes "<scratch>/out.gif", and "{OUT}-%d-%d.png" keeps its
    // two conversions.
    const std::size_t at = arg.find("{OUT}");
    if (at != std::string::npos) arg.replace(at, 5, (folder / "out").string());
  }
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, kExitUsage) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(lines(run.err), 1) << run.err;
  // An empty folder shows that nothing was created, not even a partial output or a temporary file.
  EXPECT_TRUE(FolderEntries(folder).empty());
}

// The animation cases share a .gif name, which the AnimatedGif cases show is a valid animation
// target, so each refusal comes from the animation options alone.
const std::string kGif = "--output={OUT}.gif";

// Each case has one thing wrong. Values just past the accepted ones are refused, such as
// --frames=10001 and --fps=51. Animations refuse a single .png name, a name with two or other
// conversions, standard output, a plot file and --sound. points refuses --output.
INSTANTIATE_TEST_SUITE_P(
    Options, RenderUsage,
    testing::Values(
        UsageCase{"NeitherOutputNorSound", {"render", "--x=T"}},
        UsageCase{"EmptySound", {"render", "--sound="}},
        UsageCase{"BadFormat", {"render", "--output={OUT}.png", "--format=bmp"}},
        UsageCase{"FormatWithoutOutput", {"render", "--sound={OUT}.wav", "--format=png"}},
        UsageCase{"BothStandardOutputs", {"render", "--output=-", "--sound=-"}},
        UsageCase{"AxesOnAndOff", {"render", "--output={OUT}.png", "--axes", "--no-axes"}},
        UsageCase{"EmptyPlot", {"render", "--output={OUT}.png", "--plot="}},
        UsageCase{"UnknownParameterOption", {"render", "--output={OUT}.png", "--param-Q=1"}},
        UsageCase{"NotANumberField", {"render", "--animate=x:1:2", "--frames=2", kGif}},
        UsageCase{"FlagIsNoNumberField", {"render", "--animate=axes:1:2", "--frames=2", kGif}},
        UsageCase{"UnknownField", {"render", "--animate=q:1:2", "--frames=2", kGif}},
        UsageCase{"ToMissing", {"render", "--animate=t-to:1", "--frames=2", kGif}},
        UsageCase{"ToEmpty", {"render", "--animate=t-to:1:", "--frames=2", kGif}},
        UsageCase{"FromEmpty", {"render", "--animate=t-to::2", "--frames=2", kGif}},
        UsageCase{"FramesMissing", {"render", "--animate=t-to:1:2", kGif}},
        UsageCase{"FramesZero", {"render", "--animate=t-to:1:2", "--frames=0", kGif}},
        UsageCase{"FramesTooMany", {"render", "--animate=t-to:1:2", "--frames=10001", kGif}},
        UsageCase{"FramesNotANumber", {"render", "--animate=t-to:1:2", "--frames=2.5", kGif}},
        UsageCase{"FpsZero", {"render", "--animate=t-to:1:2", "--frames=2", "--fps=0", kGif}},
        UsageCase{"FpsTooHigh", {"render", "--animate=t-to:1:2", "--frames=2", "--fps=51", kGif}},
        UsageCase{"BadLoop", {"render", "--animate=t-to:1:2", "--frames=2", "--loop=twice", kGif}},
        UsageCase{"FramesWithoutAnimate", {"render", "--frames=2", kGif}},
        UsageCase{"PatternWithoutNumber",
                  {"render", "--animate=t-to:1:2", "--frames=2", "--output={OUT}.png"}},
        UsageCase{"PatternWithTwoNumbers",
                  {"render", "--animate=t-to:1:2", "--frames=2", "--output={OUT}-%d-%d.png"}},
        UsageCase{"PatternWithOtherConversion",
                  {"render", "--animate=t-to:1:2", "--frames=2", "--output={OUT}-%s.png"}},
        UsageCase{"FramesToStandardOutput",
                  {"render", "--animate=t-to:1:2", "--frames=2", "--output=-"}},
        UsageCase{"AnimationAsPlotFile",
                  {"render", "--animate=t-to:1:2", "--frames=2", "--output={OUT}.pcurve"}},
        UsageCase{"AnimationWithSound",
                  {"render", "--animate=t-to:1:2", "--frames=2", kGif, "--sound={OUT}.wav"}},
        UsageCase{"PointsBadFormat", {"points", "--format=xml"}},
        UsageCase{"PointsTakeNoOutput", {"points", "--output={OUT}.png"}}),
    test::CaseName());

// ---------------------------------------------------------------------------------------------
// Plot files in and out.

struct BadFileCase {
  const char* name;
  // content is written to bad.pcurve unless missing is set; a nullptr content makes bad.pcurve a
  // folder instead.
  const char* content;  // nullptr: the name is a folder; "" with missing: no file at all
  bool missing;
  // The exit code expected from both render and points for this file.
  int code;
};

class BadPlotFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadPlotFile, NamesTheFileAndWritesNothing) {
  const auto folder = ScratchFolder();
  const auto plot = folder / "bad.pcurve";
  // A folder at the plot's name reads as a failed read (kExitCantReadPlotFile), not as bad
  // content.
  if (GetParam().content == nullptr) {
    std::filesystem::create_directory(plot);
  } else if (!GetParam().missing) {
    writeBytes(plot, GetParam().content);
  }
  // A snapshot taken after setup, so the comparison below allows the bad file itself but no p.png
  // or any other new entry.
  const auto before = FolderEntries(folder);
  // Both commands read --plot and must refuse in the same way. render also gets an --output,
  // because without one it would stop with the usage error from NeitherOutputNorSound and hide the
  // plot-file error.
  for (const char* command : {"render", "points"}) {
    std::vector<std::string> args{command, "--plot=" + plot.string()};
    if (std::string(command) == "render") args.push_back("--output=" + (folder / "p.png").string());
    const CliRun run = cli(args);
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines(run.err), 1) << run.err;
    // The one message line must name the file's path.
    EXPECT_NE(run.err.find(plot.string()), std::string::npos) << run.err;
    EXPECT_EQ(FolderEntries(folder), before);
  }
}

// Files that cannot be read (missing, a folder) give kExitCantReadPlotFile. Readable files with
// bad content (no header line, version 3, an unknown name z, an unterminated quote) give
// kExitBadPlotFile.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPlotFile,
    testing::Values(
        BadFileCase{"NoFirstLine", "x = \"T\"\n", false, kExitBadPlotFile},
        BadFileCase{"NewerVersion", "paramcurve-plot 3\n", false, kExitBadPlotFile},
        BadFileCase{"UnknownName", "paramcurve-plot 1\nz = \"1\"\n", false, kExitBadPlotFile},
        BadFileCase{"Unterminated", "paramcurve-plot 1\nx = \"T\n", false, kExitBadPlotFile},
        BadFileCase{"Missing", "", true, kExitCantReadPlotFile},
        BadFileCase{"Folder", nullptr, false, kExitCantReadPlotFile}),
    test::CaseName());

// Options to a plot file, the file back through render to another: the same bytes, and the
// same picture as the options give.
TEST(PlotFileTest, RoundTripsThroughRender) {
  const auto folder = ScratchFolder();
  // The spaces in " 6 " and " -5" check that a plot file keeps a field's text exactly as typed, as
  // the t-to line checked below shows.
  const std::vector<std::string> fields{"--x=T*COS(T)/2", "--t-to= 6 ", "--x-from= -5", "--no-axes",
                                        "--segments=40"};
  // A .pcurve output name makes render save the fields as a plot file instead of drawing.
  std::vector<std::string> args{"render", "--output=" + (folder / "a.pcurve").string()};
  args.insert(args.end(), fields.begin(), fields.end());
  const CliRun written = cli(args);
  ASSERT_EQ(written.code, kExitOk) << written.err;
  // Saving a plot file prints no points line; only a drawn picture reports one, as drawn.out shows
  // below.
  EXPECT_EQ(written.out, "");
  const std::string plot = fileBytes(folder / "a.pcurve");
  EXPECT_NE(plot.find("t-to = \" 6 \"\n"), std::string::npos) << plot;
  // A check box is stored unquoted as yes/no, while text fields are quoted.
  EXPECT_NE(plot.find("axes = no\n"), std::string::npos) << plot;

  // --format=plot for a name that would ask for a PNG.
  const CliRun again = cli({"render", "--plot=" + (folder / "a.pcurve").string(),
                            "--output=" + (folder / "b.txt").string(), "--format=plot"});
  ASSERT_EQ(again.code, kExitOk) << again.err;
  // Re-saving the file read back gives the same bytes, so reading and writing a plot file loses
  // nothing.
  EXPECT_EQ(fileBytes(folder / "b.txt"), plot);

  const CliRun drawn = cli({"render", "--plot=" + (folder / "a.pcurve").string(),
                            "--output=" + (folder / "a.png").string()});
  ASSERT_EQ(drawn.code, kExitOk) << drawn.err;
  EXPECT_EQ(drawn.out, "points=41\n");
  // The picture drawn from the plot file must equal the one drawn from the same options given
  // directly.
  EXPECT_EQ(fileBytes(folder / "a.png"), renderPng(folder, fields));
}

// Each option overrides the file's field; --axes turns on what the file has off.
TEST(PlotFileTest, OptionsOverrideTheFile) {
  const auto folder = ScratchFolder();
  TPanelTexts fields;
  fields.EditEq1 = "SIN(T)";
  fields.EditSeg = "30";
  fields.CheckBox1 = false;
  // savePlotFile returns an empty string on success. The file has the x field SIN(T), 30 segments
  // and CheckBox1 (the axes) off.
  ASSERT_EQ(savePlotFile((folder / "p.pcurve").string(), fields), "");
  const CliRun run = cli({"render", "--plot=" + (folder / "p.pcurve").string(), "--axes",
                          "--y=COS(T)", "--output=" + (folder / "p.png").string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // The reference takes the file's x and segments plus the --y option. It has no --no-axes, so the
  // --axes option must have won over the file's axes being off.
  EXPECT_EQ(fileBytes(folder / "p.png"),
            renderPng(folder, {"--x=SIN(T)", "--y=COS(T)", "--segments=30"}));
}

// The real binary reads the plot file from a pipe.
std::string shellRun(const std::string& command, int& code) {
  // popen runs the command through the shell and captures only its standard output, so a caller
  // that wants the messages adds 2>&1 to the command.
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // pclose returns a wait status, and WEXITSTATUS takes the exit code from it.
  code = WEXITSTATUS(pclose(pipe));
  return out;
}

TEST(PlotFileTest, PlotFromStandardInput) {
  const auto folder = ScratchFolder();
  writeBytes(folder / "in.pcurve", "paramcurve-plot 1\nx = \"T\"\nsegments = \"7\"\n");
  int code = -1;
  const std::string out =
      shellRun("'" + std::string(PARAMCURVE_BINARY) + "' render --plot=- --output='" +
                   (folder / "s.png").string() + "' < '" + (folder / "in.pcurve").string() + "'",
               code);
  EXPECT_EQ(code, kExitOk);
  EXPECT_EQ(out, "points=9\n");
  EXPECT_EQ(fileBytes(folder / "s.png"), renderPng(folder, {"--x=T", "--segments=7"}));

  const std::string refused =
      shellRun("printf 'not a plot\\n' | '" + std::string(PARAMCURVE_BINARY) +
                   "' render --plot=- --output=- 2>&1",
               code);
  EXPECT_EQ(code, kExitBadPlotFile);
  // For --plot=- the message names standard input where it would otherwise name a path.
  EXPECT_NE(refused.find("standard input"), std::string::npos) << refused;
  EXPECT_EQ(lines(refused), 1) << refused;
}

// An argument alone that names a plot file goes to the windows, not to the commands: without a
// display that is the windows' exit status, where a command word would be a usage error.
TEST(PlotFileTest, PlotFileArgumentOpensTheWindows) {
  if (!PARAMCURVE_HAS_DESKTOP) GTEST_SKIP() << "this build has no desktop program";
  // Clearing the display variables makes the windows unable to open, so their exit status is
  // observable in a test.
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                          std::string(PARAMCURVE_BINARY) + "' ";
  struct {
    const char* arg;
    int code;
  } const cases[] = {{"plot.pcurve", 69},    {"./render", 69},       {"a/b", 69},
                     {"render", kExitUsage}, {"pcurve", kExitUsage}, {".pcurve", kExitUsage}};
  for (const auto& c : cases) {
    int code = -1;
    // Standard error is discarded; only the exit code is checked.
    shellRun(run + c.arg + " 2>/dev/null", code);
    EXPECT_EQ(code, c.code) << c.arg;
  }
}

// ---------------------------------------------------------------------------------------------
// Sound.

TEST(SoundTest, WavIsTheCurveSound) {
  const auto folder = ScratchFolder();
  TPanelTexts fields;
  fields.EditEq1 = "T";
  fields.EditSeg = "10";
  std::vector<std::int16_t> samples;
  // The expected WAV is built in-process from the same fields, with EditEq1 as x and EditSeg as
  // segments, through drawSound and waveFile.
  ASSERT_EQ(drawSound(fields, samples).kind, TDrawOutcome::Kind::Drawn);
  const std::string wav = waveFile(samples);

  // Alone, the points line goes to stdout; beside a picture, the picture tells it once.
  const CliRun alone =
      cli({"render", "--x=T", "--segments=10", "--sound=" + (folder / "a.wav").string()});
  EXPECT_EQ(alone.code, kExitOk) << alone.err;
  // With only --sound the run still reports its points, 12 for these fields, on standard output.
  EXPECT_EQ(alone.out, "points=12\n");
  EXPECT_EQ(fileBytes(folder / "a.wav"), wav);
  const CliRun both =
      cli({"render", "--x=T", "--segments=10", "--sound=" + (folder / "b.wav").string(),
           "--output=" + (folder / "b.png").string()});
  EXPECT_EQ(both.code, kExitOk) << both.err;
  // With both --sound and --output the points line appears once, not once per file.
  EXPECT_EQ(both.out, "points=12\n");
  EXPECT_EQ(fileBytes(folder / "b.wav"), wav);
  EXPECT_EQ(fileBytes(folder / "b.png"), renderPng(folder, {"--x=T", "--segments=10"}));
}

TEST(SoundTest, FailedDrawWritesNoSound) {
  const auto folder = ScratchFolder();
  const CliRun message = cli({"render", "--x=LN(T)", "--sound=" + (folder / "a.wav").string()});
  // A message from the formula exits with kExitMessage and its own text as the only line on
  // standard error.
  EXPECT_EQ(message.code, kExitMessage);
  EXPECT_EQ(message.err, "Nepřípustný argument logaritmu\n");
  const CliRun fault = cli({"render", "--segments=0", "--sound=" + (folder / "a.wav").string()});
  // Zero segments is a fault, with kExitFault, not a message.
  EXPECT_EQ(fault.code, kExitFault);
  EXPECT_EQ(fault.err, "Floating point division by zero.\n");
  // Neither failed run leaves a.wav behind.
  EXPECT_TRUE(FolderEntries(folder).empty());
}

// ---------------------------------------------------------------------------------------------
// Animations.

// Each frame's PNG as plain render writes it: the animated field at that frame's text.
std::vector<std::string> framePngs(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& from, const std::string& to, int frames,
                                   const std::vector<std::string>& base) {
  // For each frame k, FrameFieldText gives the animated field's text, and the frame is drawn by
  // plain render with that text added to base. So frame k of an animation must match an ordinary
  // render.
  std::vector<std::string> pngs;
  for (int k = 0; k < frames; ++k) {
    std::vector<std::string> options = base;
    options.push_back("--" + name + "=" + FrameFieldText(from, to, frames, k));
    pngs.push_back(renderPng(folder, options));
  }
  return pngs;
}

std::vector<std::uint8_t> pngPixels(const std::filesystem::path& folder, const std::string& png) {
  // ReadPng takes a path, so the bytes go through a temporary decode.png, which is then removed so
  // that it does not show up in folder listings.
  writeBytes(folder / "decode.png", png);
  TPngContents contents;
  EXPECT_EQ(ReadPng((folder / "decode.png").string(), contents), "");
  std::filesystem::remove(folder / "decode.png");
  return contents.Pixels;
}

struct GifCase {
  const char* name;
  // The text passed to --loop.
  const char* loop;
  std::vector<int> shown;  // the frames in the file, in order
  // The loop count the decoded GIF must report; nullopt where the file carries none.
  std::optional<int> loopCount;
};

class AnimatedGif : public testing::TestWithParam<GifCase> {};

TEST_P(AnimatedGif, FramesAreTheRenderedPictures) {
  const auto folder = ScratchFolder();
  const std::vector<std::string> base{"--x=2*SIN(3*T)", "--y=2*COS(2*T)", "--segments=60"};
  // t-to goes from 0.5 to 6.2833 over 4 frames at 8 frames a second.
  std::vector<std::string> args{"render",
                                "--animate=t-to:0.5:6.2833",
                                "--frames=4",
                                "--fps=8",
                                "--loop=" + std::string(GetParam().loop),
                                "--output=" + (folder / "a.gif").string()};
  args.insert(args.end(), base.begin(), base.end());
  const CliRun run = cli(args);
  ASSERT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.out, "");
  // An animation sends one "frame=k points=n" line per drawn frame to standard error and nothing
  // to standard output. Bounce shows 6 frames but still prints 4 lines, because each frame is
  // drawn once and repeated.
  EXPECT_EQ(lines(run.err), 4) << run.err;
  // rfind with position 0 only matches at the start, so this checks that the text begins with the
  // frame 0 line.
  EXPECT_EQ(run.err.rfind("frame=0 points=", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("\nframe=3 points=61\n"), std::string::npos) << run.err;

  test::TGifContents gif;
  ASSERT_EQ(test::DecodeGif(fileBytes(folder / "a.gif"), gif), "");
  EXPECT_EQ(gif.Version, "GIF89a");
  EXPECT_EQ(gif.LoopCount, GetParam().loopCount);
  // Reference pictures for the 4 distinct frames, indexed by the case's shown list.
  const auto pngs = framePngs(folder, "t-to", "0.5", "6.2833", 4, base);
  ASSERT_EQ(gif.Frames.size(), GetParam().shown.size());
  for (std::size_t i = 0; i < gif.Frames.size(); ++i) {
    SCOPED_TRACE(i);
    // 8 frames a second is 12.5 hundredths of a second per frame; the GIF stores a delay of 13.
    EXPECT_EQ(gif.Frames[i].Delay, 13);
    // Comparing with == under EXPECT_TRUE keeps a mismatch from printing both pixel vectors.
    EXPECT_TRUE(gif.Frames[i].Pixels ==
                pngPixels(folder, pngs[static_cast<std::size_t>(GetParam().shown[i])]));
  }
}

// once writes no loop count. loop and bounce write 0, the GIF count for repeating forever. bounce
// plays 0 to 3 and back through 2 and 1, so the wrap from 1 to 0 continues the motion.
INSTANTIATE_TEST_SUITE_P(Loops, AnimatedGif,
                         testing::Values(GifCase{"Once", "once", {0, 1, 2, 3}, std::nullopt},
                                         GifCase{"Loop", "loop", {0, 1, 2, 3}, 0},
                                         GifCase{"Bounce", "bounce", {0, 1, 2, 3, 2, 1}, 0}),
                         test::CaseName());

// Without --animate a GIF holds the one plot.
TEST(AnimationTest, GifWithoutAnimationIsOneFrame) {
  const auto folder = ScratchFolder();
  // The upper-case .GIF ending is still recognized as a GIF.
  const CliRun run = cli({"render", "--x=T", "--output=" + (folder / "one.GIF").string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // Without --animate the GIF output reports points on standard output as plain render does, not
  // as frame lines on standard error.
  EXPECT_EQ(run.out, "points=501\n");
  test::TGifContents gif;
  ASSERT_EQ(test::DecodeGif(fileBytes(folder / "one.GIF"), gif), "");
  ASSERT_EQ(gif.Frames.size(), 1u);
  EXPECT_EQ(gif.LoopCount, std::nullopt);
  // The one frame has the same pixels as a PNG render of the same options.
  EXPECT_TRUE(gif.Frames[0].Pixels == pngPixels(folder, renderPng(folder, {"--x=T"})));
}

TEST(AnimationTest, FrameFilesEqualRenderedPngs) {
  const auto folder = ScratchFolder();
  const CliRun run = cli({"render", "--animate=segments:3:12", "--frames=3", "--x=SIN(T)",
                          "--output=" + (folder / "f-%02d.png").string()});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // segments goes from 3 to 12 over 3 frames; the frames report 5, 9 and 13 points.
  EXPECT_EQ(run.err, "frame=0 points=5\nframe=1 points=9\nframe=2 points=13\n");
  const auto pngs = framePngs(folder, "segments", "3", "12", 3, {"--x=SIN(T)"});
  EXPECT_EQ(fileBytes(folder / "f-00.png"), pngs[0]);
  EXPECT_EQ(fileBytes(folder / "f-01.png"), pngs[1]);
  EXPECT_EQ(fileBytes(folder / "f-02.png"), pngs[2]);
  // Exactly the three frame files; every reference PNG has been removed again.
  EXPECT_EQ(FolderEntries(folder).size(), 3u);
}

// Frame 2 has 0 segments: the fault stops the run there, named by its frame; the GIF is not
// written, the frame files before it stay.
TEST(AnimationTest, FailingFrameStopsTheRun) {
  const auto folder = ScratchFolder();
  const CliRun gif = cli({"render", "--animate=segments:2:0", "--frames=3",
                          "--output=" + (folder / "a.gif").string()});
  // The run exits with the failing frame's code. The frames before it still have their lines on
  // standard error, and the failing frame's line carries its message instead of a point count.
  EXPECT_EQ(gif.code, kExitFault);
  EXPECT_EQ(gif.err,
            "frame=0 points=4\nframe=1 points=3\nframe=2: Floating point division by zero.\n");
  // A GIF is written only after all of its frames are drawn, so a failure leaves no a.gif.
  EXPECT_TRUE(FolderEntries(folder).empty());

  const CliRun files = cli({"render", "--animate=segments:2:0", "--frames=3",
                            "--output=" + (folder / "f%d.png").string()});
  EXPECT_EQ(files.code, kExitFault);
  EXPECT_EQ(files.err, gif.err);
  // Frame files are written one at a time, so the two drawn before the fault stay.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"f0.png", "f1.png"}));

  // t-from goes from 1 to -1 under LN(T); frame 1 must fail with the logarithm message and exit
  // kExitMessage, not kExitFault.
  const CliRun message = cli({"render", "--animate=t-from:1:-1", "--frames=3", "--x=LN(T)",
                              "--output=" + (folder / "m.gif").string()});
  EXPECT_EQ(message.code, kExitMessage);
  EXPECT_NE(message.err.find("\nframe=1: Nepřípustný argument logaritmu\n"), std::string::npos)
      << message.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "m.gif"));
}

// ---------------------------------------------------------------------------------------------
// The points table.

TEST(PointsTest, TableOfTheSampledPoints) {
  // y-to=1 puts the points whose y is 2 and 3 outside the view, so their visible column reads
  // "no". The tab table prints numbers short.
  const CliRun run = cli({"points", "--x=T", "--y=2*T", "--t-to=1", "--segments=2", "--y-to=1"});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "point\tt\tx\ty\tvisible\n"
            "1\t0\t0\t0\tyes\n"
            "2\t0.5\t0.5\t1\tyes\n"
            "3\t1\t1\t2\tno\n"
            "4\t1.5\t1.5\t3\tno\n");
  // The CSV table prints every number with full precision, so the values differ from 0.1, 0.2 and
  // so on in their last digits.
  const CliRun csv = cli({"points", "--x=T/10", "--y=-T", "--t-from=0.1", "--t-to=0.3",
                          "--segments=2", "--format=csv"});
  EXPECT_EQ(csv.code, kExitOk) << csv.err;
  EXPECT_EQ(csv.out,
            "point,t,x,y,visible\n"
            "1,0.10000000000002274,0.010000000000002274,-0.10000000000002274,yes\n"
            "2,0.20000000000010232,0.020000000000010232,-0.20000000000010232,yes\n"
            "3,0.3000000000001819,0.030000000000018189,-0.3000000000001819,yes\n"
            "4,0.40000000000026148,0.040000000000026147,-0.40000000000026148,yes\n");
}

struct FailingPointsCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  // Number of data rows expected before the failure, not counting the header.
  int points;  // lines after the header
  const char* err;
};

class FailingPoints : public testing::TestWithParam<FailingPointsCase> {};

// A failure keeps the rows already printed: standard output starts with the header and holds
// points + 1 lines, and the message goes alone to standard error.
TEST_P(FailingPoints, PrintThePointsBeforeTheMessage) {
  std::vector<std::string> args{"points"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const CliRun run = cli(args);
  EXPECT_EQ(run.code, GetParam().code);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(lines(run.out), GetParam().points + 1) << run.out;
  EXPECT_EQ(run.out.rfind("point\tt\tx\ty\tvisible\n", 0), 0u);
}

// SQRT(2-T) over t 0 to 4 in 4 segments prints 3 rows before its message, the large scale factor
// prints 6 rows before a fault, and 1000 segments prints kPointCapacity rows before the
// too-many-points message.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailingPoints,
    testing::Values(
        FailingPointsCase{
            "AtTheFirstPoint", {"--x=LN(T)"}, kExitMessage, 0, "Nepřípustný argument logaritmu\n"},
        FailingPointsCase{"AfterThreePoints",
                          {"--x=SQRT(2-T)", "--t-to=4", "--segments=4"},
                          kExitMessage,
                          3,
                          "Záporný argument odmocniny\n"},
        FailingPointsCase{"CompileMessage", {"--y=2 T"}, kExitMessage, 0, "Chybny vyraz\n"},
        FailingPointsCase{
            "FieldFault", {"--segments=0"}, kExitFault, 0, "Floating point division by zero.\n"},
        FailingPointsCase{"MappingFault",
                          {"--x=1000000000000*T", "--segments=4"},
                          kExitFault,
                          6,
                          "Invalid floating point operation.\n"},
        FailingPointsCase{"TooManyPoints",
                          {"--segments=1000"},
                          kExitMessage,
                          kPointCapacity,
                          "Příliš mnoho bodů\n"}),
    test::CaseName());

TEST(PointsTest, FailureKeepsTheSampledValues) {
  // 1/(T-2) with t from 0 in steps of 1 gives t = 0 and t = 1, then divides by zero at t = 2.
  const CliRun run = cli({"points", "--x=1/(T-2)", "--t-to=4", "--segments=4", "--format=csv"});
  EXPECT_EQ(run.code, kExitMessage);
  EXPECT_EQ(run.err, "Dělení nulou\n");
  // The two rows before the failure keep their full values; x is 1/(0-2) = -0.5 and 1/(1-2) = -1.
  EXPECT_EQ(run.out,
            "point,t,x,y,visible\n"
            "1,0,-0.5,3,yes\n"
            "2,1,-1,0.85098655638967879,yes\n");
}

}  // namespace
}  // namespace paramcurve
