// Changes of view without a window: the field texts a view change writes, the pixel a zoom
// keeps, the history of views, the `render` line and the copies a Draw is tried on.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "panel/control_panel.h"
#include "panel/field_number.h"
#include "panel/number_text.h"
#include "panel/render_command.h"
#include "panel/start_up.h"
#include "panel/view.h"
#include "panel/view_history.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

std::string digitsText(double value, int digits) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return std::string(buffer, end);
}

// Significant digits of a decimal text: the trailing zeros of a whole number ("10") are not.
int significantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find('e'));
  if (mantissa.find('.') == std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  }
  int count = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9') continue;
    if (c == '0' && leading) continue;
    leading = false;
    ++count;
  }
  return count;
}

bool readsWithin(const std::string& text, double value, double tolerance) {
  try {
    return std::fabs(static_cast<extended>(FieldNumber(text)) - value) <= tolerance;
  } catch (const FloatFault&) {
    return false;
  }
}

struct FieldTextCase {
  const char* name;
  double value;
  double tolerance;
  std::optional<std::string> expected;
};

using test::PrintTo;

class FieldTextTest : public ::testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldTextTest, IsTheShortestTextThatReadsBackWithinTheTolerance) {
  const FieldTextCase& c = GetParam();
  const std::optional<std::string> text = FieldText(c.value, c.tolerance);
  ASSERT_EQ(text, c.expected);
  if (!text) return;
  EXPECT_TRUE(readsWithin(*text, c.value, c.tolerance)) << *text;
  // None is longer than needed: "0" and one digit fewer both miss.
  if (*text != "0") {
    EXPECT_FALSE(readsWithin("0", c.value, c.tolerance));
    const int digits = significantDigits(*text);
    if (digits > 1) {
      const std::string shorter = digitsText(c.value, digits - 1);
      EXPECT_FALSE(readsWithin(shorter, c.value, c.tolerance)) << shorter;
    }
  }
}

// A quarter pixel of the default window (8 wide on 500 pixels) is 0.004.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTextTest,
    ::testing::Values(
        FieldTextCase{"RoundingNoiseDropped", -3.2000000000007276, 0.004, "-3.2"},
        FieldTextCase{"WholeNumber", 4.0, 0.004, "4"},
        FieldTextCase{"NearZeroIsZero", 1e-17, 0.004, "0"},
        FieldTextCase{"NegativeZero", -0.0, 0.004, "0"},
        FieldTextCase{"ThreeDigitsNeeded", 1.2335, 0.004, "1.23"},
        FieldTextCase{"RoundsUpAcrossADecade", 9.9996, 0.004, "10"},
        FieldTextCase{"LargeWithoutFraction", 123456.789, 0.25, "123457"},
        FieldTextCase{"ExponentForm", 1.25e30, 1e27, "1.25e+30"},
        FieldTextCase{"SmallExponentForm", 3.0517578125e-05, 1e-9, "3.0518e-05"},
        // 0.1 is held as 0.10000000000002274 by the 6-byte real: within 1e-13 of 0.1.
        FieldTextCase{"SixByteRealWithinTolerance", 0.1, 1e-13, "0.1"},
        // At 1000 the 6-byte real's step is 2^-30, about 9.3e-10: nothing lies within 1e-12.
        FieldTextCase{"TooNarrowForTheField", 1000.0000000001, 1e-12, std::nullopt},
        FieldTextCase{"BeyondTheFieldsRange", 2e38, 1e30, std::nullopt},
        FieldTextCase{"NotFinite", INFINITY, 1.0, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ViewTexts, ZoomKeepsTheWorldPointUnderThePointerWithinAPixel) {
  // Zoom in and out about several pixels, from the view the texts give each time, as the plot
  // window does: the world point that was under the pointer maps to the same pixel again.
  TDraw2D plane;
  StartUpPlane(plane);
  const std::pair<int, int> pixels[] = {{0, 0}, {100, 400}, {250, 250}, {499, 1}, {377, 123}};
  for (const auto& [col, row] : pixels) {
    TView view{-4, 4, -4, 4};
    for (int notch = 0; notch < 40; ++notch) {
      const double factor = notch < 30 ? 1.25 : 0.8;
      const double x = WorldX(view, col, 500), y = WorldY(view, row, 500);
      const auto texts = ViewTexts(ZoomView(view, factor, col, row, 500, 500), 500, 500);
      ASSERT_TRUE(texts.has_value());
      view = {FieldNumber(texts->X1), FieldNumber(texts->X2), FieldNumber(texts->Y1),
              FieldNumber(texts->Y2)};
      plane.SetWindow(view.X1, view.X2, view.Y1, view.Y2);
      EXPECT_LE(std::abs(plane.MapX(x) - col), 1) << "notch " << notch << " at " << col;
      EXPECT_LE(std::abs(plane.MapY(y) - row), 1) << "notch " << notch << " at " << row;
    }
  }
}

TEST(ViewTexts, PanAndRectangleGiveShortTexts) {
  const TView view{-4, 4, -4, 4};
  // 50 pixels of 0.016 to the right: the picture moves right, the window left.
  EXPECT_EQ(ViewTexts(PanView(view, 50, 0, 500, 500), 500, 500),
            (TViewTexts{"-4.8", "3.2", "-4", "4"}));
  EXPECT_EQ(ViewTexts(PanView(view, 0, 50, 500, 500), 500, 500),
            (TViewTexts{"-4", "4", "-3.2", "4.8"}));
  // Corners given in either order; the top row is the top edge.
  EXPECT_EQ(ViewTexts(RectView(view, 375, 125, 125, 250, 500, 500), 500, 500),
            (TViewTexts{"-2", "2", "0", "2"}));
  // A mirrored window stays mirrored.
  EXPECT_EQ(ViewTexts(RectView(TView{4, -4, -4, 4}, 0, 0, 250, 250, 500, 500), 500, 500),
            (TViewTexts{"4", "0", "0", "4"}));
}

TEST(PointerText, TellsNeighbouringPixelsApart) {
  const TView views[] = {{-4, 4, -4, 4}, {-3.2, 1.6000000000000001, 0, 1e-3}, {1e6, 1e6 + 1, 0, 1}};
  for (const TView& v : views) {
    const double pixel = (v.X2 - v.X1) / 500;
    std::set<std::string> seen;
    for (int col = 0; col < 500; ++col) {
      const double x = WorldX(v, col, 500);
      const std::string text = PointerText(x, pixel);
      EXPECT_TRUE(seen.insert(text).second) << text << " at column " << col;
      double back = 0.0;
      std::from_chars(text.data(), text.data() + text.size(), back);
      EXPECT_LT(std::fabs(back - x), pixel / 4) << text;
    }
  }
  EXPECT_EQ(PointerText(1.0000000000000002, 0.016), "1");
  EXPECT_EQ(PointerText(-0.048, 0.016), "-0.05");
}

TEST(ViewHistory, StepsBackOneChangeAtATimeAndADrawClickStartsAgain) {
  const auto entry = [](const char* x1) {
    TViewEntry e;
    e.Texts = {x1, "4", "-4", "4"};
    e.View.X1 = FieldNumber(x1);
    return e;
  };
  TViewHistory h;
  EXPECT_FALSE(h.HasView());
  h.StartFrom(entry("-4"));
  h.Changed(entry("-3"));
  h.Moved(entry("-2"));  // the same drag: still one step
  h.Changed(entry("-1"));
  EXPECT_EQ(h.Steps(), 2u);
  EXPECT_EQ(h.Previous()->Texts[0], "-2");
  h.SteppedBack();
  EXPECT_EQ(h.Current().Texts[0], "-2");
  EXPECT_EQ(h.Previous()->Texts[0], "-4");
  EXPECT_EQ(h.Home().Texts[0], "-4");
  h.StartFrom(entry("0"));
  EXPECT_EQ(h.Steps(), 0u);
  EXPECT_EQ(h.Home().Texts[0], "0");
}

// Steps back leave steps to go forward to again, in order; a new change, a drag's course or a
// click of Draw drops them; forward at the newest step does nothing.
TEST(ViewHistory, StepsForwardAgainUntilANewStepDropsThem) {
  const auto entry = [](const char* x1) {
    TViewEntry e;
    e.Texts = {x1, "4", "-4", "4"};
    return e;
  };
  const auto current = [](const TViewHistory& h) { return h.Current().Texts[0]; };
  TViewHistory h;
  h.StartFrom(entry("-4"));
  EXPECT_EQ(h.Next(), nullptr);
  h.Changed(entry("-3"));
  h.Changed(entry("-2"));
  h.Changed(entry("-1"));
  h.SteppedBack();
  h.SteppedBack();
  EXPECT_EQ(current(h), "-3");
  ASSERT_NE(h.Next(), nullptr);
  EXPECT_EQ(h.Next()->Texts[0], "-2");
  h.SteppedForward();
  EXPECT_EQ(current(h), "-2");
  EXPECT_EQ(h.Previous()->Texts[0], "-3");
  h.SteppedForward();
  EXPECT_EQ(current(h), "-1");
  EXPECT_EQ(h.Next(), nullptr);
  h.SteppedForward();  // at the newest step: nothing
  EXPECT_EQ(current(h), "-1");
  EXPECT_EQ(h.Steps(), 3u);

  for (const auto drop : {+[](TViewHistory& g) { g.Changed(TViewEntry{}); },
                          +[](TViewHistory& g) { g.Moved(TViewEntry{}); },
                          +[](TViewHistory& g) { g.StartFrom(TViewEntry{}); }}) {
    TViewHistory g = h;
    g.SteppedBack();
    ASSERT_NE(g.Next(), nullptr);
    drop(g);
    EXPECT_EQ(g.Next(), nullptr);
  }
}

// A long exploration keeps the latest steps and forgets the oldest, and Home stays.
TEST(ViewHistory, KeepsABoundedNumberOfStepsDroppingTheOldest) {
  TViewHistory h;
  TViewEntry e;
  e.Texts = {"0", "4", "-4", "4"};
  h.StartFrom(e);
  const std::size_t changes = TViewHistory::kMaxSteps + 25;
  for (std::size_t i = 1; i <= changes; ++i) {
    e.Texts[0] = std::to_string(i);
    h.Changed(e);
  }
  EXPECT_EQ(h.Steps(), TViewHistory::kMaxSteps);
  EXPECT_EQ(h.Previous()->Texts[0], std::to_string(changes - 1));
  while (h.Previous() != nullptr) h.SteppedBack();
  EXPECT_EQ(h.Current().Texts[0], std::to_string(changes - TViewHistory::kMaxSteps));
  EXPECT_EQ(h.Home().Texts[0], "0");
}

// An entry holds the whole description; entries share the rest while it stays the same.
TEST(ViewHistory, EntriesHoldTheWholeDescriptionAndShareTheRest) {
  TPanelTexts drawn;
  drawn.EditEq1 = std::string(100000, '1');
  drawn.EditX1 = "-10";
  drawn.CheckBox1 = false;
  TViewEntry first;
  first.Texts = {"-10", "4", "-4", "4"};
  first.Rest = ShareRest(drawn, nullptr);
  EXPECT_EQ(first.Rest->EditX1, "");  // the scale texts live in Texts alone

  TPanelTexts zoomed = drawn;
  zoomed.EditX1 = "-8";
  TViewEntry second;
  second.Texts = {"-8", "4", "-4", "4"};
  second.Rest = ShareRest(zoomed, &first);
  EXPECT_EQ(second.Rest.get(), first.Rest.get());
  EXPECT_FALSE(second.SameTexts(first));

  const TPanelTexts whole = second.Whole();
  EXPECT_EQ(whole.EditEq1, drawn.EditEq1);
  EXPECT_EQ(whole.EditX1, "-8");
  EXPECT_FALSE(whole.CheckBox1);

  // Any other change, the flag among them, makes a rest of its own.
  TPanelTexts picked = drawn;
  picked.CheckBox1 = true;
  EXPECT_NE(ShareRest(picked, &first).get(), first.Rest.get());
  picked = drawn;
  picked.EditSeg = "2000";
  EXPECT_NE(ShareRest(picked, &first).get(), first.Rest.get());
  TViewEntry again = first;
  again.Rest = ShareRest(drawn, nullptr);
  EXPECT_TRUE(again.SameTexts(first));
}

// The line goes through a real shell: every field comes back as the one word it was.
TEST(RenderCommand, QuotesEveryFieldForAPosixShell) {
  TPanelTexts fields;
  fields.EditEq1 = "it's $HOME `x` \"q\" \\ *";
  fields.EditEq2 = "";
  fields.EditX1 = "-4 ";
  fields.CheckBox1 = false;
  const std::string line = RenderCommand(fields, "out 'a'.png");
  const std::string script = "set -- " + line.substr(line.find(' ') + 1) +
                             "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done";
  const std::string command = "sh -c " + ShellQuote(script);
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> words;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string word(buffer);
    if (!word.empty() && word.back() == '\n') word.pop_back();
    words.push_back(word);
  }
  ASSERT_EQ(pclose(pipe), 0);
  const std::vector<std::string> expected = {"render",        "--x=it's $HOME `x` \"q\" \\ *",
                                             "--y=",          "--x-from=-4 ",
                                             "--x-to=4",      "--y-from=-4",
                                             "--y-to=4",      "--t-from=0",
                                             "--t-to=6.2833", "--segments=500",
                                             "--no-axes",     "--output=out 'a'.png"};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(line.rfind("paramcurve render ", 0), 0u);
}

// A Draw tried on a copy and taken over leaves the plane exactly as the Draw run on it would.
TEST(CopyPlaneState, DrawOnACopyTakenOverEqualsTheDrawItself) {
  TDraw2D direct, real, scratch;
  StartUpPlane(direct);
  StartUpPlane(real);
  StartUpPlane(scratch);
  TControl_Panel directPanel, realPanel;
  TPanelTexts first;
  directPanel.Param_Curve(first, direct);
  realPanel.Param_Curve(first, real);

  TPanelTexts zoomed;
  zoomed.EditX1 = "-1.5";
  zoomed.EditX2 = "2.25";
  zoomed.EditY2 = "3";
  const TDrawOutcome expected = directPanel.Param_Curve(zoomed, direct);
  scratch.TakeState(real);
  TControl_Panel trial = realPanel;
  const TDrawOutcome outcome = trial.Param_Curve(zoomed, scratch);
  ASSERT_EQ(outcome.kind, TDrawOutcome::Kind::Drawn);
  real.TakeState(scratch);
  EXPECT_EQ(outcome.Points, expected.Points);
  for (int r = 0; r < 500; ++r) {
    ASSERT_EQ(std::memcmp(real.Image1.Picture.ScanLine(r), direct.Image1.Picture.ScanLine(r), 500),
              0)
        << "row " << r;
  }
  EXPECT_EQ(real.X1, direct.X1);
  EXPECT_EQ(real.KX, direct.KX);
  EXPECT_EQ(real.QY, direct.QY);
  EXPECT_EQ(real.T, direct.T);
  EXPECT_EQ(real.Points, direct.Points);
}

}  // namespace
}  // namespace paramcurve
