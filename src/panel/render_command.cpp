/*
 * Writes the panel's texts as one `paramcurve render` command line: a first pass over kFieldRows
 * gives each written text field as --name='text', a second adds a bare --name for each written
 * flag that is off its default, and --output ends the line.
 */
#include "panel/render_command.h"

namespace paramcurve {

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Close the quote, write an escaped quote, reopen: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string RenderCommand(const TPanelTexts& fields, std::string_view output) {
  std::string line = "paramcurve render";
  for (const TFieldRow& row : kFieldRows) {
    // An added field at its default changes nothing; the line names only those that were set.
    if (!isTextField(row) || !WrittenField(fields, row)) continue;
    line += " --";
    line += optionName(row);
    line += '=';
    line += ShellQuote(FieldText(fields, row.field));
  }
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row) || !WrittenField(fields, row) ||
        FieldFlag(fields, row.field) == flagDefault(row))
      continue;
    line += " --";
    line += optionName(row);
  }
  line += " --output=";
  line += ShellQuote(output);
  return line;
}

}  // namespace paramcurve
