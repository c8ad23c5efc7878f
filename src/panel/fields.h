// The plot's fields, one row each: everything that decides a picture is one of these texts (or
// the axes' check box). The panel window, `render`'s options and usage text, "Copy as Command",
// the view changes, the error places, the syntax window's examples, the fuzz input and the tests
// all walk this table; adding a field is adding a row (after the last, so that the fuzz seeds,
// which give the fields in table order, keep their meaning). The manual page and the bash
// completion are written by hand; a test holds them to the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace paramcurve {

// The fields in the order the Draw command reads them, the check box last. None stands for "no
// field" where a place or a failure has none.
enum class TPanelField : std::uint8_t {
  EditEq1,
  EditEq2,
  EditX1,
  EditX2,
  EditY1,
  EditY2,
  EditT1,
  EditT2,
  EditSeg,
  CheckBox1,
  None,
};

enum class TFieldKind : std::uint8_t {
  Equation,  // an equation text, read by the engine
  Number,    // read through the field reading (FieldNumber)
  Flag,      // a check box: on or off, no text
};

struct TFieldRow {
  TPanelField field;
  TFieldKind kind;
  // The one name a field has outside the panel: the `render` option (--x-from), the plot
  // file's key and the name an animation is given.
  std::string_view name;
  // The panel control's object name, as the form names it.
  std::string_view objectName;
  // The visible label of the control's row in the panel (two edits may share one), and that
  // label's object name.
  std::string_view label;
  std::string_view labelObjectName;
  // What a screen reader says for the control; also the English name in notes and tooltips.
  std::string_view accessibleName;
  // The text the field starts with ("yes"/"no" for a flag).
  std::string_view defaultText;
};

inline constexpr std::array<TFieldRow, 10> kFieldRows{{
    {TPanelField::EditEq1, TFieldKind::Equation, "x", "EditEq1", "x =", "StaticText4", "x equation",
     "3*sin(3*t)"},
    {TPanelField::EditEq2, TFieldKind::Equation, "y", "EditEq2", "y =", "StaticText6", "y equation",
     "3*cos(5*t)"},
    {TPanelField::EditX1, TFieldKind::Number, "x-from", "EditX1", "x", "StaticText2", "x from",
     "-4"},
    {TPanelField::EditX2, TFieldKind::Number, "x-to", "EditX2", "x", "StaticText2", "x to", "4"},
    {TPanelField::EditY1, TFieldKind::Number, "y-from", "EditY1", "y", "StaticText7", "y from",
     "-4"},
    {TPanelField::EditY2, TFieldKind::Number, "y-to", "EditY2", "y", "StaticText7", "y to", "4"},
    {TPanelField::EditT1, TFieldKind::Number, "t-from", "EditT1", "t", "StaticText1", "t from",
     "0"},
    {TPanelField::EditT2, TFieldKind::Number, "t-to", "EditT2", "t", "StaticText1", "t to",
     "6.2833"},
    {TPanelField::EditSeg, TFieldKind::Number, "segments", "EditSeg", "No of Segm.", "StaticText8",
     "number of segments", "500"},
    {TPanelField::CheckBox1, TFieldKind::Flag, "axes", "CheckBox1", "Show Axes", "CheckBox1",
     "Show Axes", "yes"},
}};

// Each row stands at its field's index, so a field finds its row without a search.
constexpr bool rowsInFieldOrder() {
  for (std::size_t i = 0; i < kFieldRows.size(); ++i) {
    if (static_cast<std::size_t>(kFieldRows[i].field) != i) return false;
  }
  return true;
}
static_assert(rowsInFieldOrder());
static_assert(kFieldRows[static_cast<std::size_t>(TPanelField::EditT2)].defaultText == "6.2833");

constexpr const TFieldRow& fieldRow(TPanelField field) {
  return kFieldRows[static_cast<std::size_t>(field)];
}

// The row with this name, or null.
constexpr const TFieldRow* fieldRowNamed(std::string_view name) {
  for (const TFieldRow& row : kFieldRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

constexpr bool isTextField(const TFieldRow& row) {
  return row.kind != TFieldKind::Flag;
}

// A flag's state as its default text says it ("yes" or "no").
constexpr bool flagDefault(const TFieldRow& row) {
  return row.defaultText == "yes";
}

// The command line's name for a field, without the leading "--": a text field is given as
// --NAME=TEXT; a flag is turned away from its default with --no-NAME (on by default) or --NAME.
inline std::string optionName(const TFieldRow& row) {
  if (isTextField(row) || !flagDefault(row)) return std::string(row.name);
  return "no-" + std::string(row.name);
}

// No two rows share a name, an object name or an accessible name.
constexpr bool namesUnique() {
  for (std::size_t i = 0; i < kFieldRows.size(); ++i) {
    for (std::size_t j = i + 1; j < kFieldRows.size(); ++j) {
      const TFieldRow &a = kFieldRows[i], &b = kFieldRows[j];
      if (a.name == b.name || a.objectName == b.objectName || a.accessibleName == b.accessibleName)
        return false;
    }
  }
  return true;
}
static_assert(namesUnique());

}  // namespace paramcurve
