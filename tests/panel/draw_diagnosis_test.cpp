// Where a Draw command failed: the field, the place in it, the t and the point, as the command
// tells its observer; and that observing it changes nothing it does.
#include "panel/draw_diagnosis.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using Kind = TDrawOutcome::Kind;

// The texts typed over the initial ones; TPanelField::None clears "Show Axes".
using Edits = std::vector<std::pair<TPanelField, std::string>>;

// One row of the parameterised table below. `where` is the exact WhereText, empty when the failure
// is tied to no point. `hint` need only occur somewhere in the hint.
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

// Shows the diagnosed place in one string. For example, "SIN(T" with Place.First = 5 and Length 0
// gives "SIN(T|", the cursor after the last character.
std::string selected(const TPanelTexts& fields, const TDrawDiagnosis& d) {
  if (d.Whole) return "*";
  const std::string& text = FieldText(fields, d.Field);
  if (d.Place.Length == 0) return text.substr(0, static_cast<std::size_t>(d.Place.First)) + "|";
  return text.substr(static_cast<std::size_t>(d.Place.First),
                     static_cast<std::size_t>(d.Place.Length));
}

// Starts from the initial texts and applies the edits in order. A None edit only unchecks "Show
// Axes", and its text is not used.
TPanelTexts fieldsOf(const Edits& edits) {
  TPanelTexts fields;
  for (const auto& [field, text] : edits) {
    if (field == TPanelField::None) {
      fields.CheckBox1 = false;
    } else {
      FieldText(fields, field) = text;
    }
  }
  return fields;
}

class DrawDiagnosis : public testing::TestWithParam<DiagnosisCase> {};

// Runs the real command on a started-up plane. DiagnoseDraw from the texts alone must then reach
// the same kind and text before its place is checked against the table.
TEST_P(DrawDiagnosis, FindsTheFieldAndThePlace) {
  const DiagnosisCase& c = GetParam();
  const TPanelTexts fields = fieldsOf(c.edits);

  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);

  const TDrawDiagnosis d = DiagnoseDraw(fields);
  // The diagnosis ends exactly as the command.
  EXPECT_EQ(d.Kind, outcome.kind);
  EXPECT_EQ(d.Text, outcome.Text);

  EXPECT_EQ(d.Kind, c.kind);
  EXPECT_EQ(d.Text, c.text);
  EXPECT_EQ(d.Field, c.field);
  // The place is only meaningful when a field is named, as the successful draw names none.
  if (d.Field != TPanelField::None) {
    EXPECT_EQ(selected(fields, d), c.place);
  }
  EXPECT_EQ(WhereText(d), c.where);
  EXPECT_NE(d.Hint.find(c.hint), std::string::npos) << d.Hint;
  // Every failure must also explain its message.
  if (d.Kind != Kind::Drawn) {
    EXPECT_FALSE(d.Meaning.empty());
  }
}

// The t values follow t-from 0 and step (t-to)/segments, with point n at (n-1) times the step. For
// example, t-to 1000 and 10 segments give step 100, so point 9 is t = 800, where exp overflows a
// double. In XBeforeY both equations are broken, and x is named first. Editing y from to 4 or 5
// names y to.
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
    {"PointBeyondThePixelRangeOnY",
     Edits{{TPanelField::EditEq2, "t*t"},
           {TPanelField::EditY1, "0"},
           {TPanelField::EditY2, "1e-30"},
           {TPanelField::EditT2, "3"},
           {TPanelField::EditSeg, "4"},
           {TPanelField::None, "no axes"}},
     Kind::Fault, "Invalid floating point operation", TPanelField::EditY2, "*",
     "at t = 0.75 (point 2)", "pixel range"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawDiagnosis, testing::ValuesIn(kCases), test::CaseName{});

// What a Draw leaves behind, the surface included.
struct Left {
  TDrawOutcome outcome;
  std::string errText;
  // Compared bit for bit below, so a NaN or a zero of the other sign would still be caught.
  double t = 0.0;
  std::vector<double> points;
  std::vector<std::uint8_t> surface;
};

// Captures the outcome, the panel's error text, the plane's last t, the recorded points flattened
// as x,y pairs, and the surface bytes.
Left leftBy(const TDrawOutcome& outcome, const TControl_Panel& panel, const TDraw2D& plane) {
  Left l{outcome, panel.ErrText, plane.T, {}, test::SurfaceBytes(plane.Image1.Picture)};
  for (const TRealPoint& p : plane.Points) l.points.insert(l.points.end(), {p.x, p.y});
  return l;
}

// The panel window observes its own Draw, on a plane and a panel that have drawn before: the
// place is the one a fresh plane gives, and the observed command leaves exactly what the same
// command unobserved leaves.
TEST_P(DrawDiagnosis, ObservingTheCommandChangesNothingItLeaves) {
  const DiagnosisCase& c = GetParam();
  const TPanelTexts fields = fieldsOf(c.edits);
  // Both planes and panels first draw the initial texts successfully. The command under test then
  // runs on state already used by a draw.
  std::array<std::unique_ptr<TDraw2D>, 2> planes{std::make_unique<TDraw2D>(),
                                                 std::make_unique<TDraw2D>()};
  std::array<TControl_Panel, 2> panels;
  for (std::size_t k = 0; k < 2; ++k) {
    StartUpPlane(*planes[k]);
    ASSERT_EQ(panels[k].Param_Curve(TPanelTexts{}, *planes[k]).kind, Kind::Drawn);
  }
  TDrawObserver observer;
  // Only the first run has an observer, and the two runs must leave identical state.
  const TDrawOutcome observed = panels[0].Param_Curve(fields, *planes[0], &observer);
  const TDrawOutcome unobserved = panels[1].Param_Curve(fields, *planes[1]);
  const Left a = leftBy(observed, panels[0], *planes[0]);
  const Left b = leftBy(unobserved, panels[1], *planes[1]);
  EXPECT_EQ(a.outcome.kind, b.outcome.kind);
  EXPECT_EQ(a.outcome.Text, b.outcome.Text);
  EXPECT_EQ(a.outcome.Points, b.outcome.Points);
  EXPECT_EQ(a.errText, b.errText);
  // bit_cast compares the bit patterns. Plain == would treat -0 and 0 as equal and would fail on
  // two equal NaNs.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.t), std::bit_cast<std::uint64_t>(b.t));
  EXPECT_TRUE(a.points == b.points) << "the point records differ";
  EXPECT_TRUE(a.surface == b.surface) << "the surfaces differ";

  // The diagnosis built from the observed run must place the failure where one from a fresh plane
  // does. This holds even though this plane had drawn before.
  const TDrawDiagnosis d = DiagnoseDraw(observed, observer, panels[0], *planes[0]);
  const TDrawDiagnosis fresh = DiagnoseDraw(fields);
  EXPECT_EQ(d.Field, fresh.Field);
  EXPECT_EQ(d.Whole, fresh.Whole);
  EXPECT_EQ(d.Place, fresh.Place);
  EXPECT_EQ(DiagnosisText(d), DiagnosisText(fresh));
}

TEST(DiagnosisText, HoldsTheMessageItsMeaningTheHintAndWhere) {
  TPanelTexts fields;
  fields.EditEq1 = "3*ln(t-1)";
  // The lines are the message, its meaning, the hint, and the where text capitalised with a full
  // stop. At t = 0 the argument is ln(-1).
  EXPECT_EQ(DiagnosisText(DiagnoseDraw(fields)),
            "Nepřípustný argument logaritmu\n"
            "Inadmissible argument of the logarithm.\n"
            "The logarithm needs an argument above 1e-15.\n"
            "At t = 0 (point 1).");
}

}  // namespace
}  // namespace paramcurve
