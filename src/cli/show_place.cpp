#include "cli/show_place.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "panel/draw_diagnosis.h"

namespace paramcurve {

namespace {

constexpr bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// One character of the text as a terminal is to show it: its bytes, and what is written.
struct Cell {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string shown;
};

// Splits UTF-8 into characters (a byte that does not fit is one character of its own). The
// text is repeated onto the user's terminal, so control characters, which the terminal would
// obey rather than show (an escape sequence could rewrite the screen), are shown as "?".
std::vector<Cell> cells(std::string_view text) {
  std::vector<Cell> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t end = i + 1;
    if (c >= 0xC0) {
      while (end < text.size() && end - i < 4 &&
             isContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    }
    const bool c0 = (c < 0x20 && c != '\t') || c == 0x7F;
    // C1 controls: U+0080..U+009F (0xC2 0x80..0x9F), or such a byte on its own.
    const bool c1 = isContinuation(c) ||
                    (c == 0xC2 && end == i + 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    out.push_back({i, end, c0 || c1 ? std::string("?") : std::string(text.substr(i, end - i))});
    i = end;
  }
  return out;
}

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
  const std::size_t first = static_cast<std::size_t>(place.First);
  const std::size_t last = first + static_cast<std::size_t>(place.Length);
  std::string line(prefix);
  std::string carets(prefix.size(), ' ');
  int marked = 0;
  for (const Cell& cell : cells(text)) {
    line += cell.shown;
    // Tabs stay tabs, so that the carets line up however wide the terminal draws them.
    if (cell.end <= first) carets += cell.shown == "\t" ? '\t' : ' ';
    if (cell.begin < last && cell.end > first) ++marked;
  }
  carets.append(static_cast<std::size_t>(marked > 0 ? marked : 1), '^');
  err << line << "\n" << carets;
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
  const TEvaluationDiagnosis d = DiagnoseEvaluation(compiled.Program, *slots);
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
  const TDrawDiagnosis d = DiagnoseDraw(fields);
  if (d.Field == TPanelField::None || !isTextField(fieldRow(d.Field))) return;
  const std::string& text = FieldText(fields, d.Field);
  const TTextSpan place = d.Whole ? TTextSpan{0, static_cast<int>(text.size())} : d.Place;
  writeCaretLines(err, "--" + optionName(fieldRow(d.Field)) + "=", text, place,
                  note(d.Meaning, d.Hint, WhereText(d)));
}

}  // namespace paramcurve
