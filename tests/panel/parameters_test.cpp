// The parameters R S Z K N X Y as fields: the Draw command reads each value after the segment
// count into the letter's slot; the sliders' ends are not read by it. "Copy as Command" names a
// parameter only when it was set.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"
#include "panel/render_command.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;
using Kind = TDrawOutcome::Kind;

class ParameterDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    plane_ = std::make_unique<TDraw2D>();
    StartUpPlane(*plane_);
  }
  TDrawOutcome draw(const TPanelTexts& fields) { return panel_.Param_Curve(fields, *plane_); }
  std::vector<std::uint8_t> surface() const { return test::SurfaceBytes(plane_->Image1.Picture); }

  std::unique_ptr<TDraw2D> plane_;
  TControl_Panel panel_;
};

// The points at t = 0 and t = 1 (and one beyond, as the sampling steps), in a window wide
// enough for every case.
TPanelTexts twoPoints(std::string x, std::string y) {
  TPanelTexts f;
  f.EditEq1 = std::move(x);
  f.EditEq2 = std::move(y);
  f.EditX1 = f.EditY1 = "-100";
  f.EditX2 = f.EditY2 = "100";
  f.EditT1 = "0";
  f.EditT2 = "1";
  f.EditSeg = "1";
  return f;
}

struct ParameterCase {
  const char* name;
  std::vector<std::pair<TPanelField, const char*>> set;
  const char* x;
  const char* y;
  TRealPoint first, last;
};

class ParameterValues : public ParameterDraw,
                        public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterValues, AreReadIntoTheirSlotsAndDrawnWith) {
  const ParameterCase& c = GetParam();
  TPanelTexts fields = twoPoints(c.x, c.y);
  for (const auto& [field, text] : c.set) FieldText(fields, field) = text;
  const TDrawOutcome outcome = draw(fields);
  ASSERT_EQ(outcome.kind, Kind::Drawn) << outcome.Text;
  ASSERT_GE(outcome.Points, 2);
  EXPECT_EQ(plane_->Points[0].x, c.first.x);
  EXPECT_EQ(plane_->Points[0].y, c.first.y);
  EXPECT_EQ(plane_->Points[1].x, c.last.x);
  EXPECT_EQ(plane_->Points[1].y, c.last.y);
}

INSTANTIATE_TEST_SUITE_P(
    Draw, ParameterValues,
    ::testing::Values(
        ParameterCase{"KTimesT", {{parameterField('K'), "2.5"}}, "K*T", "T", {0, 0}, {2.5, 1}},
        ParameterCase{"EveryLetter",
                      {{parameterField('R'), "1"},
                       {parameterField('S'), "2"},
                       {parameterField('Z'), "4"},
                       {parameterField('K'), "8"},
                       {parameterField('N'), "16"},
                       {parameterField('X'), "32"},
                       {parameterField('Y'), "-64"}},
                      "R+S+Z+K+N+T",
                      "X+Y",
                      {31, -32},
                      {32, -32}},
        // Read as every number field is: an exponent, and the 6-byte real (0.1 is not the
        // double 0.1).
        ParameterCase{"FieldReading",
                      {{parameterField('N'), "1e1"}, {parameterField('Z'), "2.5e-1"}},
                      "N*T",
                      "Z",
                      {0, 0.25},
                      {10, 0.25}},
        // The S and N of SIN are no parameters; the sliders' ends are never read.
        ParameterCase{"FunctionNamesAndSliderEnds",
                      {{parameterField('S'), "5"},
                       {parameterField('N'), "7"},
                       {parameterField('K', TParameterEnd::From), "1e99"},
                       {parameterField('K', TParameterEnd::To), "abc"}},
                      "SIN(T)*0",
                      "K",
                      {0, 0},
                      {0, 0}}),
    test::CaseName());

// Each text field is held in a place of its own: a text written through one field is read
// back through it, and every other field keeps its default.
TEST(ParameterTexts, EachFieldHoldsItsOwnText) {
  for (const TFieldRow& row : kFieldRows) {
    if (!isTextField(row)) continue;
    TPanelTexts fields;
    FieldText(fields, row.field) = "written";
    for (const TFieldRow& other : kFieldRows) {
      if (!isTextField(other)) continue;
      EXPECT_EQ(FieldText(fields, other.field),
                other.field == row.field ? "written" : other.defaultText)
          << row.name << " read as " << other.name;
    }
  }
}

// A letter's texts are the ones its three fields reach, starting at their rows' defaults; a
// letter that is no parameter has none.
TEST(ParameterTexts, AreTheLettersFields) {
  TPanelTexts fields;
  for (const TParameterFields& p : kParameterFields) {
    TParameterTexts& texts = fields.Param(p.letter);
    EXPECT_EQ(&FieldText(fields, p.value), &texts.Value) << p.letter;
    EXPECT_EQ(&FieldText(fields, p.from), &texts.From) << p.letter;
    EXPECT_EQ(&FieldText(fields, p.to), &texts.To) << p.letter;
    EXPECT_EQ(texts.Value, fieldRow(p.value).defaultText) << p.letter;
    EXPECT_EQ(texts.From, fieldRow(p.from).defaultText) << p.letter;
    EXPECT_EQ(texts.To, fieldRow(p.to).defaultText) << p.letter;
  }
  EXPECT_THROW(fields.Param('T'), std::out_of_range);
  EXPECT_THROW(std::as_const(fields).Param('k'), std::out_of_range);
}

TEST_F(ParameterDraw, ADefaultParameterIsPositiveZero) {
  for (const TParameterFields& p : kParameterFields) ParameterSlot(*plane_, p.letter) = -0.0;
  panel_.ReadParameters(TPanelTexts{}, *plane_);
  for (const TParameterFields& p : kParameterFields) {
    EXPECT_EQ(ParameterSlot(*plane_, p.letter), 0.0) << p.letter;
    EXPECT_FALSE(std::signbit(ParameterSlot(*plane_, p.letter))) << p.letter;
  }
}

// A parameter set where no equation reads it, or its slider moved, changes no pixel.
TEST_F(ParameterDraw, UnusedParametersChangeNothing) {
  ASSERT_EQ(draw(TPanelTexts{}).kind, Kind::Drawn);
  const std::vector<std::uint8_t> plain = surface();
  TPanelTexts fields;
  fields.Param('R').Value = "3";
  fields.Param('K').From = "-5";
  fields.Param('Y').To = "1e30";
  ASSERT_EQ(draw(fields).kind, Kind::Drawn);
  EXPECT_TRUE(surface() == plain);
}

// A fault while reading a parameter is a Draw fault as any field's is: the same fault as the
// same text in "t from", read after the segment count (a zero count has not faulted yet), with
// the slots before it written and the faulty one and those after it not.
TEST_F(ParameterDraw, AFaultInAParameterEndsTheDraw) {
  for (const char* bad : {"1e39", "-3e38"}) {
    TPanelTexts reference;
    reference.EditT1 = bad;
    const TDrawOutcome want = draw(reference);
    ASSERT_EQ(want.kind, Kind::Fault) << bad;

    StartUpPlane(*plane_);
    TPanelTexts fields;
    fields.EditSeg = "0";
    fields.Param('R').Value = "1";
    fields.Param('K').Value = bad;
    fields.Param('N').Value = "2";
    const TDrawOutcome got = draw(fields);
    EXPECT_EQ(got.kind, Kind::Fault) << bad;
    EXPECT_EQ(got.Text, want.Text) << bad;
    EXPECT_EQ(plane_->R, 1.0);
    EXPECT_EQ(plane_->N, 0.0);

    const TDrawDiagnosis d = DiagnoseDraw(fields);
    EXPECT_EQ(d.Kind, Kind::Fault) << bad;
    EXPECT_EQ(d.Text, want.Text) << bad;
    EXPECT_EQ(d.Field, parameterField('K')) << bad;
  }
}

TEST(ParameterCommand, NamesOnlyTheParametersThatWereSet) {
  TPanelTexts fields;
  const std::string plain = RenderCommand(fields, "a.png");
  EXPECT_EQ(plain.find("--param"), std::string::npos) << plain;
  fields.Param('K').Value = "2";
  fields.Param('X').To = "20";
  fields.Param('R').Value = "0";
  const std::string line = RenderCommand(fields, "a.png");
  EXPECT_NE(line.find(" --param-K='2' "), std::string::npos) << line;
  EXPECT_NE(line.find(" --param-X-to='20' "), std::string::npos) << line;
  EXPECT_EQ(line.find("--param-R"), std::string::npos) << line;
  EXPECT_EQ(line.find("--param-K-"), std::string::npos) << line;
}

}  // namespace
}  // namespace paramcurve
