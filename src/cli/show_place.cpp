#include "cli/show_place.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "panel/draw_diagnosis.h"

namespace paramcurve {

namespace {

constexpr bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int codePoints(std::string_view text) {
  int n = 0;
  for (const char c : text) n += !isContinuation(c);
  return n;
}

struct OptionName {
  TPanelField field;
  std::string_view option;
};

constexpr OptionName kOptions[] = {
    {TPanelField::EditEq1, "--x="},        {TPanelField::EditEq2, "--y="},
    {TPanelField::EditX1, "--x-from="},    {TPanelField::EditX2, "--x-to="},
    {TPanelField::EditY1, "--y-from="},    {TPanelField::EditY2, "--y-to="},
    {TPanelField::EditT1, "--t-from="},    {TPanelField::EditT2, "--t-to="},
    {TPanelField::EditSeg, "--segments="},
};

// What follows the carets: the message's meaning in English, the hint, and where.
std::string note(std::string_view meaning, std::string_view hint, std::string_view where) {
  std::string text(meaning);
  if (!hint.empty()) text += ": " + std::string(hint);
  if (!where.empty()) text += ", " + std::string(where);
  return text;
}

std::string_view messageOf(const std::string& errText, const std::optional<FaultKind>& fault) {
  return fault ? faultText(*fault) : std::string_view(errText);
}

}  // namespace

bool isTerminal(const std::ostream& err) {
  return &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

void writeCaretLines(std::ostream& err, std::string_view prefix, std::string_view text,
                     TTextSpan place, std::string_view after) {
  // The engine counts the bytes of the text it reads; a terminal shows one column for each
  // character, whatever the number of bytes its UTF-8 takes.
  const std::size_t first = std::min(text.size(), static_cast<std::size_t>(place.First));
  const std::size_t last = std::min(text.size(), first + static_cast<std::size_t>(place.Length));
  std::string carets(prefix.size(), ' ');
  // Tabs stay tabs, so that the carets line up however wide the terminal draws them.
  for (const char c : text.substr(0, first)) {
    if (!isContinuation(c)) carets += c == '\t' ? '\t' : ' ';
  }
  const int marked = codePoints(text.substr(first, last - first));
  carets.append(static_cast<std::size_t>(marked > 0 ? marked : 1), '^');
  err << prefix << text << "\n" << carets;
  if (!after.empty()) err << ' ' << after;
  err << "\n";
}

void showEquationPlace(std::ostream& err, std::string_view equation, const TVariableSlots* slots) {
  if (!isTerminal(err)) return;
  const TCompileDiagnosis compiled = DiagnoseCompile(equation);
  if (compiled.failed()) {
    const std::string_view message = messageOf(compiled.ErrText, compiled.Fault);
    return writeCaretLines(err, "", equation, compiled.Place,
                           note(MessageMeaning(message), CompileHint(compiled.Cause), ""));
  }
  if (slots == nullptr) return;
  std::string message;
  TPostfixProgram program;
  CompileExpression(equation, message, program);
  const TEvaluationDiagnosis d = DiagnoseEvaluation(program, *slots);
  if (!d.failed()) return;
  const bool placed = d.ErrText != kMsgBadExpressionEval && d.Item >= 0 &&
                      static_cast<std::size_t>(d.Item) < compiled.ItemPlaces.size();
  const TTextSpan whole{0, static_cast<int>(equation.size())};
  const std::string_view failed = messageOf(d.ErrText, d.Fault);
  writeCaretLines(err, "", equation,
                  placed ? compiled.ItemPlaces[static_cast<std::size_t>(d.Item)] : whole,
                  note(MessageMeaning(failed), EvaluationHint(failed), ""));
}

void showDrawPlace(std::ostream& err, const TPanelTexts& fields) {
  if (!isTerminal(err)) return;
  constexpr std::int32_t kSurfaceSize = 500;
  const TDrawDiagnosis d = DiagnoseDraw(fields, kSurfaceSize, kSurfaceSize);
  for (const OptionName& o : kOptions) {
    if (o.field != d.Field) continue;
    const std::string& text = FieldText(fields, d.Field);
    const TTextSpan place = d.Whole ? TTextSpan{0, static_cast<int>(text.size())} : d.Place;
    writeCaretLines(err, o.option, text, place, note(d.Meaning, d.Hint, WhereText(d)));
  }
}

}  // namespace paramcurve
