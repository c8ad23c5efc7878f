// Where the engine's routines say they stopped: where they point, and that observing them
// changes nothing they give, over the fuzz corpus and its one-character variants.
#include "engine/diagnose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/slots.h"
#include "support/test_support.h"
#include "test_util.h"

namespace paramcurve {
namespace {

using test::Slots;

// The text under a span, "|" marking a place between characters.
std::string marked(std::string_view text, TTextSpan s) {
  // A zero-length span marks a place between characters as the text before First plus "|". For
  // example, First 5 in "SIN(T" gives "SIN(T|". Otherwise the spanned characters are returned.
  if (s.Length == 0) return std::string(text.substr(0, s.First)) + "|";
  return std::string(
      text.substr(static_cast<std::size_t>(s.First), static_cast<std::size_t>(s.Length)));
}

// message is "fault" when DiagnoseCompile reports a FloatFault instead of a message text.
struct CompileCase {
  const char* name;
  std::string text;
  const char* message;  // or "fault"
  TCompileCause cause;
  const char* place;  // the characters of the place, or the text before it and "|"
};
using test::PrintTo;

class CompilePlace : public testing::TestWithParam<CompileCase> {};

// A single DiagnoseCompile call must give the message or fault, the cause, and the place all
// together.
TEST_P(CompilePlace, PointsAtTheCharacterWhereItWentWrong) {
  const CompileCase& c = GetParam();
  const TCompileDiagnosis d = DiagnoseCompile(c.text);
  EXPECT_EQ(d.Fault ? std::string("fault") : d.ErrText, c.message);
  EXPECT_EQ(d.Cause, c.cause);
  EXPECT_EQ(marked(c.text, d.Place), c.place)
      << "at " << d.Place.First << " length " << d.Place.Length;
}

// For example, "T+" repeated 128 times then "7" gives 128 operands and 127 operators before the 7,
// whose item no longer fits.
std::string repeated(std::string_view unit, int n, std::string_view last) {
  std::string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s + std::string(last);
}

// Several rows fix a precedence among causes. In "2** T" the space is reported, not the doubled
// operator. A name without a bracket points at the name itself. Too-deep nesting counts as TooLong
// and points at a '('. A successful text reports None with an empty place.
const CompileCase kCompileCases[] = {
    {"Empty", "", "Chybny vyraz", TCompileCause::Empty, "|"},
    {"Space", "2 * T", "Chybny vyraz", TCompileCause::Space, " "},
    {"SpaceAfterASyntaxError", "2** T", "Chybny vyraz", TCompileCause::Space, " "},
    {"ByteAbove127", "2*T\x80", "Chybny vyraz", TCompileCause::Character, "\x80"},
    {"Semicolon", "SIN(T);", "Chybny vyraz", TCompileCause::Character, ";"},
    {"NameWithoutBracket", "SIN3", "Chybny vyraz", TCompileCause::FunctionNeedsBracket, "SIN"},
    {"NameAtTheEnd", "2*cos", "Chybny vyraz", TCompileCause::FunctionNeedsBracket, "cos"},
    {"UnknownName", "3*FOO(T)", "Chybny vyraz", TCompileCause::UnknownName, "FOO"},
    {"TwoVariables", "1+XY", "Chybny vyraz", TCompileCause::UnknownName, "XY"},
    {"NoNameBeginsWithB", "2*B", "Chybny vyraz", TCompileCause::UnknownName, "B"},
    {"LoneLetterA", "A+1", "Chybny vyraz", TCompileCause::UnknownName, "A"},
    {"MissingClose", "SIN(T", "Chybny vyraz", TCompileCause::MissingClose, "SIN(T|"},
    {"ExtraClose", "(T))", "Chybny vyraz", TCompileCause::UnmatchedClose, ")"},
    {"CloseBeforeOpen", "T)+(T", "Chybny vyraz", TCompileCause::UnmatchedClose, ")"},
    {"TwoOperators", "2+*3", "Chybny vyraz", TCompileCause::OperatorFollowed, "*"},
    {"OperatorBeforeClose", "(2-)", "Chybny vyraz", TCompileCause::OperatorFollowed, ")"},
    {"LeadingPoint", ".5*T", "Chybny vyraz", TCompileCause::Point, "."},
    {"PointBeforeName", "2.T", "Chybny vyraz", TCompileCause::Point, "."},
    {"TwoPoints", "T+1.2.3", "Chybne cislo", TCompileCause::BadNumber, "1.2.3"},
    {"TwoCommas", "T*1,2,3", "Chybne cislo", TCompileCause::BadNumber, "1,2,3"},
    {"NumberBeyondDouble", "T+" + std::string(400, '9'), "fault", TCompileCause::NumberTooLarge,
     "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
     "999999999999999999999999999999999999999999999999"},
    // 128 operands and 127 operators fill the program; one more operand does not fit.
    {"TooLong", repeated("T+", 128, "7"), "Chybny vyraz", TCompileCause::TooLong, "7"},
    {"TooDeep", repeated("(", 256, "T") + std::string(256, ')'), "Chybny vyraz",
     TCompileCause::TooLong, "("},
    {"Drawn", "3*sin(3*t)", "", TCompileCause::None, "|"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompilePlace, testing::ValuesIn(kCompileCases), test::CaseName{});

// ItemPlaces gives each item, in postfix order, the characters it came from. The leading '+'
// yields no item, "2,5" is one number, and the negation points at its '-'.
TEST(CompilePlace, ItemsKnowTheCharactersTheyComeFrom) {
  const std::string text = "+2,5*sin(-t)^pi";
  const TCompileDiagnosis d = DiagnoseCompile(text);
  ASSERT_FALSE(d.failed());
  std::vector<std::string> items;
  for (const TTextSpan& s : d.ItemPlaces) items.push_back(marked(text, s));
  // 2.5 T negate sin PI ^ *
  EXPECT_EQ(items, (std::vector<std::string>{"2,5", "t", "-", "sin", "pi", "^", "*"}));
}

// place is "" when the diagnosis names no item (Item below 0), that is, when the failure belongs
// to the program as a whole.
struct EvalCase {
  const char* name;
  const char* text;
  double t;
  const char* message;  // or the fault's text
  const char* place;    // "" for the program as a whole
};

class EvaluationPlace : public testing::TestWithParam<EvalCase> {};

// The text is compiled twice: DiagnoseCompile supplies the item places and CompileExpression
// supplies the program that is evaluated. d.Item indexes ItemPlaces, which relies on both giving
// the same items, as expectAgreement checks.
TEST_P(EvaluationPlace, PointsAtTheOperationWhereItFailed) {
  const EvalCase& c = GetParam();
  const TCompileDiagnosis compiled = DiagnoseCompile(c.text);
  ASSERT_FALSE(compiled.failed());
  std::string err;
  TPostfixProgram program;
  CompileExpression(c.text, err, program);
  Slots slots;
  slots.T = c.t;
  const TEvaluationDiagnosis d = DiagnoseEvaluation(program, slots.view());
  EXPECT_EQ(d.Fault ? std::string(faultText(*d.Fault)) : d.ErrText, c.message);
  const std::string place =
      d.Item < 0 ? "" : marked(c.text, compiled.ItemPlaces[static_cast<std::size_t>(d.Item)]);
  EXPECT_EQ(place, c.place);
}

// The rows show that the first failure met in postfix order wins: the left operand before the
// right, and the inner call before the outer. A missing operand points at its operator, and a
// value left over points at no item. Evaluation messages carry diacritics, unlike the compile
// messages.
const EvalCase kEvalCases[] = {
    {"Logarithm", "2*ln(t-1)", 0, "Nepřípustný argument logaritmu", "ln"},
    {"Division", "1+1/t", 0, "Dělení nulou", "/"},
    {"SquareRootInsideAProduct", "2+sqrt(t)*3", -1, "Záporný argument odmocniny", "sqrt"},
    {"ArcsinAfterASine", "sin(t)+arcsin(t+2)", 0, "Nepřípustný argument arcsin", "arcsin"},
    {"Arccos", "arccos(t)", 2, "Nepřípustný argument arccos", "arccos"},
    {"Factorial", "fa(t)", 0.5, "Nepřípustný argument faktoriálu", "fa"},
    {"RealPower", "(-8)^(1/3)", 0, "Nepřípustný základ reálné mocniny", "^"},
    {"Tangent", "1+tan(pi/2)", 0, "Nedefinovaný tangens", "tan"},
    {"Drawn", "3*sin(3*t)", 1, "", ""},
    {"FirstFailureWins", "ln(t)+1/t", 0, "Nepřípustný argument logaritmu", "ln"},
    {"LeftOperandFirst", "1/t+ln(t)", 0, "Dělení nulou", "/"},
    {"InnerBeforeOuter", "sqrt(ln(t))", 0, "Nepřípustný argument logaritmu", "ln"},
    {"OverflowFault", "3+exp(t)", 1000, "Floating point overflow", "exp"},
    {"ExponentBeyond32Bits", "2^t", 1e10, "Invalid floating point operation", "^"},
    {"MissingOperand", "2+", 0, "Chybný výraz", "+"},
    {"ValueLeftOver", "2(3)", 0, "Chybný výraz", ""},
    {"EmptyBrackets", "()", 0, "Chybný výraz", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, EvaluationPlace, testing::ValuesIn(kEvalCases), test::CaseName{});

// The engine's verdict unobserved and observed on one text at one t.
void expectAgreement(const std::string& text, double t) {
  // The trace shows the text through showCodes, so code bytes and bytes above 127 stay readable in
  // failure output.
  SCOPED_TRACE(test::showCodes(text));
  std::string err;
  TPostfixProgram program;
  std::optional<FaultKind> fault;
  // The plain engine runs first, and any fault is kept as its kind so it can be compared with the
  // diagnosis.
  try {
    CompileExpression(text, err, program);
  } catch (const FloatFault& f) {
    fault = f.kind();
  }
  // The observed compile must reproduce the fault, the message and every program slot exactly.
  const TCompileDiagnosis compiled = DiagnoseCompile(text);
  ASSERT_EQ(compiled.Fault, fault);
  ASSERT_EQ(compiled.ErrText, err);
  ASSERT_TRUE(compiled.Program == program);
  // A failed compile must place its span inside the text, and evaluation is then skipped.
  if (compiled.failed()) {
    EXPECT_GE(compiled.Place.First, 0);
    EXPECT_LE(compiled.Place.First + compiled.Place.Length, static_cast<int>(text.size()));
    return;
  }
  int items = 0;
  while (program[items].Kind != kKindEnd) ++items;
  // Each item before the end marker must have exactly one place.
  ASSERT_EQ(static_cast<int>(compiled.ItemPlaces.size()), items);

  Slots slots;
  slots.T = t;
  std::string evalErr;
  std::optional<FaultKind> evalFault;
  try {
    EvaluateProgram(program, evalErr, slots.view());
  } catch (const FloatFault& f) {
    evalFault = f.kind();
  }
  // Observing the evaluation must not change the fault or the message.
  const TEvaluationDiagnosis d = DiagnoseEvaluation(program, slots.view());
  EXPECT_EQ(d.Fault, evalFault);
  EXPECT_EQ(d.ErrText, evalErr);
  // A named item must be an operation code or a kind byte below 0x80.
  if (d.Item >= 0) {
    EXPECT_TRUE(isOpCode(program[d.Item].Kind) || program[d.Item].Kind < 0x80);
  }
}

// Only regular files in the corpus directory count, and an empty corpus fails the test.
std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(PARAMCURVE_FUZZ_CORPUS_DIR)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// Each seed as the fuzz target reads it (a leading 8-byte T when there are 8 bytes), then
// every variant with one character removed, replaced or inserted from from a small alphabet that
// reaches each kind of failure.
TEST(Agreement, FailsExactlyWhereTheEngineFailsOverTheFuzzCorpus) {
  // The alphabet holds a space, brackets, operators, point and comma, digits, T, several letters
  // and one byte above 127.
  const std::string alphabet = " ()+-*/^.,0T1SAPx\x80";
  // 1e300 drives exponentials and powers into overflow faults.
  const double ts[] = {0.0, 1.0, -1.0, 0.5, 1e300};
  int checked = 0;
  const auto files = corpusFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    double seedT = 0.0;
    // A seed of at least 8 bytes gives its first 8 bytes as T; a non-finite T becomes 0. Shorter
    // seeds are used whole as text.
    if (text.size() >= 8) {
      std::memcpy(&seedT, text.data(), 8);
      if (!std::isfinite(seedT)) seedT = 0.0;
      text.erase(0, 8);
    }
    // Each position adds one deletion and, for each of the 18 alphabet characters, one replacement
    // and one insertion before it. That is 37 variants per position, plus the original.
    std::vector<std::string> variants{text};
    for (std::size_t i = 0; i < text.size(); ++i) {
      variants.push_back(text.substr(0, i) + text.substr(i + 1));
      for (const char c : alphabet) {
        std::string v = text;
        v[i] = c;
        variants.push_back(v);
        variants.push_back(text.substr(0, i) + c + text.substr(i));
      }
    }
    for (const std::string& v : variants) {
      expectAgreement(v, seedT);
      for (const double t : ts) expectAgreement(v, t);
      // Six checks per variant: the seed's T plus the five fixed values.
      checked += 6;
    }
    // ASSERT inside expectAgreement returns only from the helper, so a fatal failure is checked
    // here to stop the whole sweep.
    if (HasFatalFailure()) return;
  }
  // The number of checks is recorded as a property of the test result.
  RecordProperty("checked", checked);
}

}  // namespace
}  // namespace paramcurve
