// Where a Draw command failed: the field, the place in it, the t and the point, and that the
// replay ends exactly as the command does.
#include "panel/draw_diagnosis.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using Kind = TDrawOutcome::Kind;

// The texts typed over the initial ones; TPanelField::None clears "Show Axes".
using Edits = std::vector<std::pair<TPanelField, std::string>>;

struct DiagnosisCase {
  const char* name;
  Edits edits;
  Kind kind;
  std::string text;
  TPanelField field;
  std::string place;  // the selected characters, "*" for the whole field, "|" for an empty place
  std::string where;
  std::string hint;  // a part of the hint
};
using test::PrintTo;

std::string selected(const TPanelTexts& fields, const TDrawDiagnosis& d) {
  if (d.Whole) return "*";
  const std::string& text = FieldText(fields, d.Field);
  if (d.Place.Length == 0) return text.substr(0, static_cast<std::size_t>(d.Place.First)) + "|";
  return text.substr(static_cast<std::size_t>(d.Place.First),
                     static_cast<std::size_t>(d.Place.Length));
}

class DrawDiagnosis : public testing::TestWithParam<DiagnosisCase> {};

TEST_P(DrawDiagnosis, FindsTheFieldAndThePlace) {
  const DiagnosisCase& c = GetParam();
  TPanelTexts fields;
  for (const auto& [field, text] : c.edits) {
    if (field == TPanelField::None) {
      fields.CheckBox1 = false;
    } else {
      const_cast<std::string&>(FieldText(fields, field)) = text;
    }
  }

  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);

  const TDrawDiagnosis d = DiagnoseDraw(fields, 500, 500);
  // The replay ends exactly as the command.
  EXPECT_EQ(d.Kind, outcome.kind);
  EXPECT_EQ(d.Text, outcome.Text);

  EXPECT_EQ(d.Kind, c.kind);
  EXPECT_EQ(d.Text, c.text);
  EXPECT_EQ(d.Field, c.field);
  if (d.Field != TPanelField::None) {
    EXPECT_EQ(selected(fields, d), c.place);
  }
  EXPECT_EQ(WhereText(d), c.where);
  EXPECT_NE(d.Hint.find(c.hint), std::string::npos) << d.Hint;
  if (d.Kind != Kind::Drawn) {
    EXPECT_FALSE(d.Meaning.empty());
  }
}

const DiagnosisCase kCases[] = {
    {"Drawn", Edits{}, Kind::Drawn, "", TPanelField::None, "", "", ""},
    {"SpaceInX", Edits{{TPanelField::EditEq1, "2 * T"}}, Kind::Message, "Chybny vyraz",
     TPanelField::EditEq1, " ", "", "spaces are not allowed"},
    {"MissingCloseInY", Edits{{TPanelField::EditEq2, "SIN(T"}}, Kind::Message, "Chybny vyraz",
     TPanelField::EditEq2, "SIN(T|", "", "\")\" is missing"},
    {"XBeforeY", Edits{{TPanelField::EditEq1, "SIN3"}, {TPanelField::EditEq2, "1..2"}},
     Kind::Message, "Chybny vyraz", TPanelField::EditEq1, "SIN", "", "brackets"},
    {"BadNumberInY", Edits{{TPanelField::EditEq2, "t*1,2,5"}}, Kind::Message, "Chybne cislo",
     TPanelField::EditEq2, "1,2,5", "", "one decimal point"},
    {"NumberBeyondDouble", Edits{{TPanelField::EditEq1, "t+1" + std::string(400, '0')}},
     Kind::Fault, "Floating point overflow", TPanelField::EditEq1, "1" + std::string(400, '0'), "",
     "double range"},
    {"LogarithmAtTheFirstPoint", Edits{{TPanelField::EditEq1, "3*ln(t-1)"}}, Kind::Message,
     "Nepřípustný argument logaritmu", TPanelField::EditEq1, "ln", "at t = 0 (point 1)",
     "above 1e-15"},
    {"DivisionAtTheSecondPoint",
     Edits{{TPanelField::EditEq2, "1/(t-1)"},
           {TPanelField::EditT2, "2"},
           {TPanelField::EditSeg, "2"}},
     Kind::Message, "Dělení nulou", TPanelField::EditEq2, "/", "at t = 1 (point 2)", "divisor"},
    {"OverflowWhileEvaluating",
     Edits{{TPanelField::EditEq2, "t+exp(t)"},
           {TPanelField::EditT2, "1000"},
           {TPanelField::EditSeg, "10"}},
     Kind::Fault, "Floating point overflow", TPanelField::EditEq2, "exp", "at t = 800 (point 9)",
     ""},
    {"EvaluatorsBadExpression", Edits{{TPanelField::EditEq1, "2+"}}, Kind::Message, "Chybný výraz",
     TPanelField::EditEq1, "*", "at t = 0 (point 1)", "operand"},
    {"TooManyPoints", Edits{{TPanelField::EditSeg, "1000"}}, Kind::Message, "Příliš mnoho bodů",
     TPanelField::EditSeg, "*", "", "needs 1002 points; at most 801 fit"},
    {"StepThatNeverEnds", Edits{{TPanelField::EditT2, "0"}}, Kind::Message, "Příliš mnoho bodů",
     TPanelField::EditSeg, "*", "", "never passes t to"},
    {"FieldBeyondTheRealRange", Edits{{TPanelField::EditY1, "1e40"}}, Kind::Fault,
     "Floating point overflow", TPanelField::EditY1, "*", "", "1.7e38"},
    {"SegmentsBeyond32Bits", Edits{{TPanelField::EditSeg, "1e10"}}, Kind::Fault,
     "Invalid floating point operation", TPanelField::EditSeg, "*", "", "32-bit"},
    {"EqualXEdges", Edits{{TPanelField::EditX2, "-4"}}, Kind::Fault,
     "Floating point division by zero", TPanelField::EditX2, "*", "", "must differ"},
    {"EqualYEdges", Edits{{TPanelField::EditY1, "4"}}, Kind::Fault,
     "Floating point division by zero", TPanelField::EditY2, "*", "", "must differ"},
    {"ReversedYWithAxes", Edits{{TPanelField::EditY1, "5"}}, Kind::Fault,
     "Floating point division by zero", TPanelField::EditY2, "*", "", "below y to"},
    {"NoSegments", Edits{{TPanelField::EditSeg, "0"}}, Kind::Fault,
     "Floating point division by zero", TPanelField::EditSeg, "*", "", "must not be 0"},
    {"PointBeyondThePixelRange",
     Edits{{TPanelField::EditEq1, "t"},
           {TPanelField::EditX1, "0"},
           {TPanelField::EditX2, "1e-30"},
           {TPanelField::EditT2, "2"},
           {TPanelField::EditSeg, "2"},
           {TPanelField::None, "no axes"}},
     Kind::Fault, "Invalid floating point operation", TPanelField::EditX2, "*",
     "at t = 1 (point 2)", "pixel range"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawDiagnosis, testing::ValuesIn(kCases), test::CaseName{});

TEST(DiagnosisText, HoldsTheMessageItsMeaningTheHintAndWhere) {
  TPanelTexts fields;
  fields.EditEq1 = "3*ln(t-1)";
  EXPECT_EQ(DiagnosisText(DiagnoseDraw(fields, 500, 500)),
            "Nepřípustný argument logaritmu\n"
            "Inadmissible argument of the logarithm.\n"
            "The logarithm needs an argument above 1e-15.\n"
            "At t = 0 (point 1).");
}

}  // namespace
}  // namespace paramcurve
