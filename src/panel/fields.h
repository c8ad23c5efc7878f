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

// The fields in the order the Draw command reads them, then the check box, then the parameters:
// for each letter its value (read by the Draw command after the segment count) and its
// slider's two ends (read by the slider only). None stands for "no field" where a place or a
// failure has none.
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
  ParamR,
  ParamRFrom,
  ParamRTo,
  ParamS,
  ParamSFrom,
  ParamSTo,
  ParamZ,
  ParamZFrom,
  ParamZTo,
  ParamK,
  ParamKFrom,
  ParamKTo,
  ParamN,
  ParamNFrom,
  ParamNTo,
  ParamX,
  ParamXFrom,
  ParamXTo,
  ParamY,
  ParamYFrom,
  ParamYTo,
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

inline constexpr std::array<TFieldRow, 31> kFieldRows{{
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
    {TPanelField::ParamR, TFieldKind::Number, "param-R", "EditParamR", "R", "LabelParamR",
     "parameter R", "0"},
    {TPanelField::ParamRFrom, TFieldKind::Number, "param-R-from", "EditParamRFrom", "R",
     "LabelParamR", "R from", "0"},
    {TPanelField::ParamRTo, TFieldKind::Number, "param-R-to", "EditParamRTo", "R", "LabelParamR",
     "R to", "10"},
    {TPanelField::ParamS, TFieldKind::Number, "param-S", "EditParamS", "S", "LabelParamS",
     "parameter S", "0"},
    {TPanelField::ParamSFrom, TFieldKind::Number, "param-S-from", "EditParamSFrom", "S",
     "LabelParamS", "S from", "0"},
    {TPanelField::ParamSTo, TFieldKind::Number, "param-S-to", "EditParamSTo", "S", "LabelParamS",
     "S to", "10"},
    {TPanelField::ParamZ, TFieldKind::Number, "param-Z", "EditParamZ", "Z", "LabelParamZ",
     "parameter Z", "0"},
    {TPanelField::ParamZFrom, TFieldKind::Number, "param-Z-from", "EditParamZFrom", "Z",
     "LabelParamZ", "Z from", "0"},
    {TPanelField::ParamZTo, TFieldKind::Number, "param-Z-to", "EditParamZTo", "Z", "LabelParamZ",
     "Z to", "10"},
    {TPanelField::ParamK, TFieldKind::Number, "param-K", "EditParamK", "K", "LabelParamK",
     "parameter K", "0"},
    {TPanelField::ParamKFrom, TFieldKind::Number, "param-K-from", "EditParamKFrom", "K",
     "LabelParamK", "K from", "0"},
    {TPanelField::ParamKTo, TFieldKind::Number, "param-K-to", "EditParamKTo", "K", "LabelParamK",
     "K to", "10"},
    {TPanelField::ParamN, TFieldKind::Number, "param-N", "EditParamN", "N", "LabelParamN",
     "parameter N", "0"},
    {TPanelField::ParamNFrom, TFieldKind::Number, "param-N-from", "EditParamNFrom", "N",
     "LabelParamN", "N from", "0"},
    {TPanelField::ParamNTo, TFieldKind::Number, "param-N-to", "EditParamNTo", "N", "LabelParamN",
     "N to", "10"},
    {TPanelField::ParamX, TFieldKind::Number, "param-X", "EditParamX", "X", "LabelParamX",
     "parameter X", "0"},
    {TPanelField::ParamXFrom, TFieldKind::Number, "param-X-from", "EditParamXFrom", "X",
     "LabelParamX", "X from", "0"},
    {TPanelField::ParamXTo, TFieldKind::Number, "param-X-to", "EditParamXTo", "X", "LabelParamX",
     "X to", "10"},
    {TPanelField::ParamY, TFieldKind::Number, "param-Y", "EditParamY", "Y", "LabelParamY",
     "parameter Y", "0"},
    {TPanelField::ParamYFrom, TFieldKind::Number, "param-Y-from", "EditParamYFrom", "Y",
     "LabelParamY", "Y from", "0"},
    {TPanelField::ParamYTo, TFieldKind::Number, "param-Y-to", "EditParamYTo", "Y", "LabelParamY",
     "Y to", "10"},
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

// The letters the equations read besides T, each with three fields: the value the Draw command
// stores in the letter's slot, and the two ends of its slider. In the order their rows stand.
struct TParameterFields {
  char letter;
  TPanelField value, from, to;
};
inline constexpr std::array<TParameterFields, 7> kParameterFields{{
    {'R', TPanelField::ParamR, TPanelField::ParamRFrom, TPanelField::ParamRTo},
    {'S', TPanelField::ParamS, TPanelField::ParamSFrom, TPanelField::ParamSTo},
    {'Z', TPanelField::ParamZ, TPanelField::ParamZFrom, TPanelField::ParamZTo},
    {'K', TPanelField::ParamK, TPanelField::ParamKFrom, TPanelField::ParamKTo},
    {'N', TPanelField::ParamN, TPanelField::ParamNFrom, TPanelField::ParamNTo},
    {'X', TPanelField::ParamX, TPanelField::ParamXFrom, TPanelField::ParamXTo},
    {'Y', TPanelField::ParamY, TPanelField::ParamYFrom, TPanelField::ParamYTo},
}};

constexpr bool parameterRowsInPlace() {
  std::size_t at = static_cast<std::size_t>(TPanelField::CheckBox1) + 1;
  for (const TParameterFields& p : kParameterFields) {
    if (static_cast<std::size_t>(p.value) != at || static_cast<std::size_t>(p.from) != at + 1 ||
        static_cast<std::size_t>(p.to) != at + 2)
      return false;
    at += 3;
  }
  return at == kFieldRows.size();
}
static_assert(parameterRowsInPlace());

// A parameter's field (its value or a slider end): these have a place of their own in the
// panel, and "Copy as Command" and the plot file give them only where they differ from their
// default.
constexpr bool isParameterField(TPanelField field) {
  return field > TPanelField::CheckBox1 && field != TPanelField::None;
}

// The parameter fields of a letter, or null for a letter that has none (T among them).
constexpr const TParameterFields* parameterFieldsOf(char letter) {
  for (const TParameterFields& p : kParameterFields) {
    if (p.letter == letter) return &p;
  }
  return nullptr;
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

// The number fields' names as one phrase, for the usage text, the refusal of an animation's name
// and the manual page, which a test holds to it: the panel's by name, then a parameter's three
// with K standing for its letter, and the letters. "x-from, x-to, ..., segments, param-K,
// param-K-from or param-K-to with K one of R S Z K N X Y".
std::string numberFieldNames();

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
