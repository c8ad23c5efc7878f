// The plot document without a window: typing changes the texts alone, a click of Draw keeps
// whatever it drew, a step is kept only when it drew, a refused step's place is that of the
// run that refused it, the history's steps and the file state, each told once.
#include "document/plot_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "panel/start_up.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using Kind = TDrawOutcome::Kind;
using test::SurfaceBytes;

// A document on a started plane, with every notification it tells kept.
class Document : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUpPlane(doc.plane());
    doc.observe([this](const TDocumentNotice& n) { told.push_back(n); });
  }

  // The pixels the Draw command gives for these texts on a plane of its own.
  static std::vector<std::uint8_t> alone(const TPanelTexts& texts) {
    TDraw2D plane;
    StartUpPlane(plane);
    TControl_Panel model;
    model.Param_Curve(texts, plane);
    return SurfaceBytes(plane.Image1.Picture);
  }
  std::vector<std::uint8_t> screen() const { return SurfaceBytes(doc.plane().Image1.Picture); }

  TPlotDocument doc;
  std::vector<TDocumentNotice> told;
};

TEST_F(Document, TypingChangesTheTextsAloneAndTellsThemOnce) {
  ASSERT_EQ(doc.draw().kind, Kind::Drawn);
  const TPanelTexts drawn = doc.typed();
  const auto pixels = screen();
  told.clear();

  doc.type(TPanelField::EditEq1, "5*sin(t)");
  doc.type(TPanelField::EditEq1, "5*sin(t)");  // the text it holds: nothing to tell
  doc.setFlag(TPanelField::CheckBox1, false);

  ASSERT_EQ(told.size(), 2u);
  for (const TDocumentNotice& n : told) {
    EXPECT_EQ(n.Changed, kTypedChanged);
    EXPECT_EQ(n.Run, TDocumentRun::None);
  }
  EXPECT_EQ(doc.typed().EditEq1, "5*sin(t)");
  EXPECT_FALSE(doc.typed().CheckBox1);
  ASSERT_NE(doc.pictureTexts(), nullptr);
  EXPECT_EQ(*doc.pictureTexts(), drawn);
  EXPECT_EQ(screen(), pixels);
}

TEST_F(Document, DrawKeepsWhatItDrewAndStartsTheHistory) {
  doc.type(TPanelField::EditSeg, "120");
  const Kind kind = doc.draw().kind;
  ASSERT_EQ(kind, Kind::Drawn);
  ASSERT_EQ(told.size(), 2u);
  const TDocumentNotice& n = told.back();
  EXPECT_EQ(n.Run, TDocumentRun::Draw);
  EXPECT_TRUE(n.changed(kPictureChanged));
  EXPECT_TRUE(n.changed(kHistoryChanged));
  TDraw2D plane;
  StartUpPlane(plane);
  TControl_Panel model;
  EXPECT_EQ(n.Outcome.Points, model.Param_Curve(doc.typed(), plane).Points);
  EXPECT_EQ(doc.pointsOnScreen(), n.Outcome.Points);
  EXPECT_EQ(*doc.pictureTexts(), doc.typed());
  EXPECT_EQ(screen(), alone(doc.typed()));
  ASSERT_TRUE(doc.history().HasView());
  EXPECT_EQ(doc.history().Current().Whole(), doc.typed());
}

// A click of Draw keeps even a failure: the picture on screen is then the failed one, with the
// place where it failed; the history of the last Draw that drew stays.
TEST_F(Document, DrawThatFailsIsTheNewPictureWithItsPlace) {
  ASSERT_EQ(doc.draw().kind, Kind::Drawn);
  doc.type(TPanelField::EditEq2, "sin(");
  told.clear();
  EXPECT_EQ(doc.draw().kind, Kind::Message);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Changed, kPictureChanged);
  EXPECT_EQ(told[0].Place.Field, TPanelField::EditEq2);
  EXPECT_EQ(doc.pointsOnScreen(), 0);
  EXPECT_EQ(doc.pictureTexts()->EditEq2, "sin(");
  EXPECT_EQ(doc.history().Current().Whole().EditEq2, TPanelTexts{}.EditEq2);
}

struct RefusedCase {
  const char* name;
  TPanelField field;
  std::string text;
};
using test::PrintTo;

class RefusedStep : public Document, public ::testing::WithParamInterface<RefusedCase> {};

// A refused step changes nothing but tells its outcome, with the place of that very run: the
// same as a fresh, observed run of the same texts finds.
TEST_P(RefusedStep, ChangesNothingAndTellsThePlaceOfItsOwnRun) {
  const RefusedCase& c = GetParam();
  ASSERT_EQ(doc.draw().kind, Kind::Drawn);
  const TPanelTexts before = doc.typed();
  const auto pixels = screen();
  TPanelTexts texts = before;
  FieldText(texts, c.field) = c.text;
  told.clear();

  const std::optional<TStepRefused> refused = doc.step(texts, TStepKind::New);
  ASSERT_TRUE(refused);
  const TDrawDiagnosis fresh = DiagnoseDraw(texts);
  EXPECT_EQ(refused->Outcome.kind, fresh.Kind);
  EXPECT_EQ(refused->Outcome.Text, fresh.Text);
  EXPECT_EQ(refused->Place.Field, fresh.Field);
  EXPECT_EQ(refused->Place.Meaning, fresh.Meaning);
  EXPECT_EQ(refused->Place.Point, fresh.Point);
  EXPECT_EQ(refused->Text, RefusalText(refused->Outcome, fresh));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Changed, kRunRefused);
  EXPECT_EQ(told[0].Place.Field, fresh.Field);

  EXPECT_EQ(doc.typed(), before);
  EXPECT_EQ(*doc.pictureTexts(), before);
  EXPECT_EQ(screen(), pixels);
  EXPECT_EQ(doc.history().Steps(), 0u);
}

const RefusedCase kRefused[] = {
    {"equation", TPanelField::EditEq1, "3*sin("},
    {"evaluation", TPanelField::EditEq1, "3*ln(t-1)"},
    {"scale", TPanelField::EditY1, "1e40"},
    {"segments", TPanelField::EditSeg, "1000"},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedStep, ::testing::ValuesIn(kRefused), test::CaseName());

TEST(RefusalTextTest, NamesTheFieldAndTheMeaning) {
  TDrawOutcome outcome;
  outcome.kind = Kind::Message;
  outcome.Text = "Chybny vyraz";
  TDrawDiagnosis place;
  EXPECT_EQ(RefusalText(outcome, place), "Chybny vyraz");
  place.Field = TPanelField::EditEq1;
  place.Meaning = "invalid expression";
  EXPECT_EQ(RefusalText(outcome, place),
            std::string(fieldRow(TPanelField::EditEq1).accessibleName) +
                ": Chybny vyraz (invalid expression)");
  // A later curve's field names its curve first; the message itself stays as it is.
  place.Field = curveField(2, TCurvePart::X);
  place.Curve = 2;
  EXPECT_EQ(RefusalText(outcome, place), "curve 2, x equation: Chybny vyraz (invalid expression)");
  place.Field = curveField(12, TCurvePart::Segments);
  place.Meaning.clear();
  EXPECT_EQ(RefusalText(outcome, place), "curve 12, number of segments: Chybny vyraz");
}

// Adding copies the chosen curve's texts after the last, with the new number's colour; removing
// renumbers; both are typed changes, told once, and refused where the plot cannot take them.
TEST_F(Document, CurvesAddedAndRemovedAreTypedChanges) {
  doc.type(TPanelField::EditEq1, "t");
  told.clear();
  ASSERT_TRUE(doc.addCurve(1));
  ASSERT_EQ(told.size(), 1U);
  EXPECT_EQ(told[0].Changed, kTypedChanged);
  EXPECT_EQ(CurveCount(doc.typed()), 2U);
  EXPECT_EQ(CurveText(doc.typed(), 2, TCurvePart::X), "t");
  EXPECT_EQ(CurveText(doc.typed(), 2, TCurvePart::Colour), "orange");
  ASSERT_TRUE(doc.addCurve(1));
  doc.type(curveField(3, TCurvePart::Y), "2*t");
  ASSERT_TRUE(doc.removeCurve(2));
  EXPECT_EQ(CurveCount(doc.typed()), 2U);
  EXPECT_EQ(CurveText(doc.typed(), 2, TCurvePart::Y), "2*t");
  ASSERT_TRUE(doc.removeCurve(1));
  told.clear();
  EXPECT_FALSE(doc.removeCurve(1));
  EXPECT_FALSE(doc.removeCurve(5));
  EXPECT_TRUE(told.empty());
  for (std::size_t k = 1; k < kMaxCurves; ++k) ASSERT_TRUE(doc.addCurve(1));
  EXPECT_FALSE(doc.addCurve(1));
  EXPECT_EQ(CurveCount(doc.typed()), kMaxCurves);
}

// A zoom after typing draws the texts as typed with the new view; a drag's course is one step;
// a step back returns to the picture and the texts before.
TEST_F(Document, StepsDrawTheTypedTextsAndStepBack) {
  ASSERT_EQ(doc.draw().kind, Kind::Drawn);
  const TPanelTexts first = doc.typed();
  const auto firstPixels = screen();
  doc.type(TPanelField::EditEq1, "5*sin(t)");

  ASSERT_FALSE(doc.stepToView({-5, 5, -5, 5}, TStepKind::New));
  TPanelTexts expected = first;
  expected.EditEq1 = "5*sin(t)";
  expected.EditX1 = "-5";
  expected.EditX2 = "5";
  expected.EditY1 = "-5";
  expected.EditY2 = "5";
  EXPECT_EQ(doc.typed(), expected);
  EXPECT_EQ(*doc.pictureTexts(), expected);
  EXPECT_EQ(screen(), alone(expected));
  EXPECT_EQ(doc.history().Steps(), 1u);

  ASSERT_FALSE(doc.stepToView({-4, 4, -4, 4}, TStepKind::Moved));
  ASSERT_FALSE(doc.stepToView({-3, 3, -3, 3}, TStepKind::Moved));
  EXPECT_EQ(doc.history().Steps(), 1u);
  EXPECT_EQ(doc.typed().EditX1, "-3");

  told.clear();
  ASSERT_TRUE(doc.stepBack());
  EXPECT_EQ(doc.typed(), first);
  EXPECT_EQ(screen(), firstPixels);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Changed, kTypedChanged | kPictureChanged | kHistoryChanged);
  EXPECT_EQ(told[0].Step, TStepKind::Back);
  EXPECT_FALSE(doc.stepBack());
  EXPECT_FALSE(doc.goHome());

  // Forward again: the drag's last view, its texts and pixels, as one step.
  ASSERT_TRUE(doc.stepForward());
  EXPECT_EQ(doc.typed().EditX1, "-3");
  EXPECT_EQ(doc.typed().EditEq1, "5*sin(t)");
  EXPECT_EQ(screen(), alone(doc.typed()));
  EXPECT_FALSE(doc.stepForward());
  EXPECT_EQ(doc.history().Steps(), 1u);
}

TEST_F(Document, ModifiedComparesTheTypedTextsWithTheSavedOnes) {
  EXPECT_FALSE(doc.modified());  // no file open
  doc.type(TPanelField::EditEq1, "t");
  EXPECT_FALSE(doc.modified());
  doc.savedAs("plot.pcurve");
  EXPECT_EQ(told.back().Changed, kFileChanged);
  EXPECT_EQ(doc.path(), "plot.pcurve");
  EXPECT_FALSE(doc.modified());
  doc.type(TPanelField::EditEq1, "2*t");
  EXPECT_TRUE(doc.modified());
  doc.type(TPanelField::EditEq1, "t");
  EXPECT_FALSE(doc.modified());
  doc.setFlag(TPanelField::CheckBox1, false);
  EXPECT_TRUE(doc.modified());
}

TEST(TextsAsUtf8Test, EachByteIsItsCharacter) {
  TPanelTexts texts;
  texts.EditEq1 = "t\xe9\xff";
  texts.EditSeg = "12";
  const TPanelTexts utf8 = TextsAsUtf8(texts);
  EXPECT_EQ(utf8.EditEq1, "t\xc3\xa9\xc3\xbf");
  EXPECT_EQ(utf8.EditSeg, "12");
}

}  // namespace
}  // namespace paramcurve
