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
#include <utility>

#include "engine/postfix.h"

namespace paramcurve {

// The letters that are parameters: every variable letter but T, in the engine's order.
inline constexpr std::size_t kParameterCount = kVariableLetters.size() - 1;
inline constexpr std::array<char, kParameterCount> kParameterLetters = [] {
  std::array<char, kParameterCount> letters{};
  std::size_t n = 0;
  for (const TVariableLetter& v : kVariableLetters) {
    if (v.Letter != 'T') letters[n++] = v.Letter;
  }
  return letters;
}();

// A parameter's three fields, in the order they stand: its value, read by the Draw command,
// and its slider's two ends, read by the slider only.
enum class TParameterEnd : std::uint8_t { Value, From, To };
inline constexpr std::size_t kParameterEnds = 3;

// The fields in the order the Draw command reads them, then the check box, then the parameters'
// fields, three a letter in the letters' order (parameterField names them). None stands for "no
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
  FirstParameter,
  None = FirstParameter + kParameterEnds * kParameterCount,
};

// Where a letter stands among the parameters, or kParameterCount for a letter that is none
// (T among them).
constexpr std::size_t parameterIndex(char letter) {
  std::size_t i = 0;
  while (i < kParameterCount && kParameterLetters[i] != letter) ++i;
  return i;
}

// The field of the parameter at this index.
constexpr TPanelField parameterFieldAt(std::size_t index, TParameterEnd end) {
  return static_cast<TPanelField>(static_cast<std::size_t>(TPanelField::FirstParameter) +
                                  kParameterEnds * index + static_cast<std::size_t>(end));
}

// A letter's field: parameterField('K', TParameterEnd::From) is K's slider's left end. None
// for a letter that is no parameter.
constexpr TPanelField parameterField(char letter, TParameterEnd end = TParameterEnd::Value) {
  const std::size_t i = parameterIndex(letter);
  return i < kParameterCount ? parameterFieldAt(i, end) : TPanelField::None;
}

// A parameter's field (its value or a slider end): these have a place of their own in the
// panel, and "Copy as Command" and the plot file give them only where they differ from their
// default.
constexpr bool isParameterField(TPanelField field) {
  return field >= TPanelField::FirstParameter && field != TPanelField::None;
}

// The index of a parameter field's letter, and which of its three it is.
constexpr std::size_t parameterIndexOf(TPanelField field) {
  return (static_cast<std::size_t>(field) - static_cast<std::size_t>(TPanelField::FirstParameter)) /
         kParameterEnds;
}
constexpr TParameterEnd parameterEndOf(TPanelField field) {
  return static_cast<TParameterEnd>(
      (static_cast<std::size_t>(field) - static_cast<std::size_t>(TPanelField::FirstParameter)) %
      kParameterEnds);
}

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

// A short text made at compile time, held where a string_view can point at it.
struct TShortName {
  std::array<char, 16> Text{};
  std::size_t Size = 0;
  constexpr TShortName(std::string_view a, char letter = 0, std::string_view b = {}) {
    for (char c : a) Text[Size++] = c;
    if (letter != 0) Text[Size++] = letter;
    for (char c : b) Text[Size++] = c;
  }
  constexpr std::string_view View() const { return {Text.data(), Size}; }
};

// The names of a parameter's three fields (its value, its slider's "from" and "to") and of
// their row's label, from its letter: param-K, EditParamKFrom, "K to", LabelParamK, ...
struct TParameterNames {
  std::array<TShortName, kParameterEnds> Name, ObjectName, AccessibleName;
  TShortName Label, LabelObjectName;
  constexpr explicit TParameterNames(char l)
      : Name{{{"param-", l}, {"param-", l, "-from"}, {"param-", l, "-to"}}},
        ObjectName{{{"EditParam", l}, {"EditParam", l, "From"}, {"EditParam", l, "To"}}},
        AccessibleName{{{"parameter ", l}, {"", l, " from"}, {"", l, " to"}}},
        Label{"", l},
        LabelObjectName{"LabelParam", l} {}
};
inline constexpr std::array<TParameterNames, kParameterCount> kParameterNames = [] {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<TParameterNames, kParameterCount>{TParameterNames(kParameterLetters[I])...};
  }
  (std::make_index_sequence<kParameterCount>());
}();

// A parameter's value starts at 0, and its slider runs from 0 to 10 (by TParameterEnd).
inline constexpr std::array<std::string_view, kParameterEnds> kParameterDefaults{"0", "0", "10"};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(TPanelField::None);

// The fields of the panel, then three a parameter, made from the parameters' letters.
inline constexpr std::array<TFieldRow, kFieldCount> kFieldRows = [] {
  std::array<TFieldRow, kFieldCount> rows{{
      {TPanelField::EditEq1, TFieldKind::Equation, "x", "EditEq1", "x =", "StaticText4",
       "x equation", "3*sin(3*t)"},
      {TPanelField::EditEq2, TFieldKind::Equation, "y", "EditEq2", "y =", "StaticText6",
       "y equation", "3*cos(5*t)"},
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
      {TPanelField::EditSeg, TFieldKind::Number, "segments", "EditSeg", "No of Segm.",
       "StaticText8", "number of segments", "500"},
      {TPanelField::CheckBox1, TFieldKind::Flag, "axes", "CheckBox1", "Show Axes", "CheckBox1",
       "Show Axes", "yes"},
  }};
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    const TParameterNames& p = kParameterNames[i];
    for (std::size_t end = 0; end < kParameterEnds; ++end) {
      const TPanelField field = parameterFieldAt(i, static_cast<TParameterEnd>(end));
      rows[static_cast<std::size_t>(field)] = {field,
                                               TFieldKind::Number,
                                               p.Name[end].View(),
                                               p.ObjectName[end].View(),
                                               p.Label.View(),
                                               p.LabelObjectName.View(),
                                               p.AccessibleName[end].View(),
                                               kParameterDefaults[end]};
    }
  }
  return rows;
}();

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
inline constexpr std::array<TParameterFields, kParameterCount> kParameterFields = [] {
  std::array<TParameterFields, kParameterCount> fields{};
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    fields[i] = {kParameterLetters[i], parameterFieldAt(i, TParameterEnd::Value),
                 parameterFieldAt(i, TParameterEnd::From), parameterFieldAt(i, TParameterEnd::To)};
  }
  return fields;
}();

// The parameters' fields follow the check box and end the table. Their letters keep the order
// the fuzz seeds and the plot files were written in (a new letter comes after them), and each
// field is named as it always was.
static_assert(std::string_view(kParameterLetters.data(), 7) == "RSZKNXY");
static_assert(parameterField('R') == static_cast<TPanelField>(10) &&
              parameterField('K', TParameterEnd::From) == static_cast<TPanelField>(20) &&
              parameterField('Y', TParameterEnd::To) == static_cast<TPanelField>(30) &&
              parameterField('T') == TPanelField::None && parameterField('P') == TPanelField::None);
static_assert(fieldRow(parameterField('K', TParameterEnd::From)).name == "param-K-from" &&
              fieldRow(parameterField('X', TParameterEnd::To)).objectName == "EditParamXTo" &&
              fieldRow(parameterField('N')).accessibleName == "parameter N" &&
              fieldRow(parameterField('Z', TParameterEnd::To)).accessibleName == "Z to" &&
              fieldRow(parameterField('S')).labelObjectName == "LabelParamS" &&
              fieldRow(parameterField('R', TParameterEnd::To)).defaultText == "10");

// Every parameter field finds its letter and end again, and no other field is one.
constexpr bool parameterFieldsRoundTrip() {
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    for (std::size_t end = 0; end < kParameterEnds; ++end) {
      const TPanelField field = parameterFieldAt(i, static_cast<TParameterEnd>(end));
      if (!isParameterField(field) || parameterIndexOf(field) != i ||
          parameterEndOf(field) != static_cast<TParameterEnd>(end) ||
          fieldRow(field).kind != TFieldKind::Number)
        return false;
    }
  }
  return !isParameterField(TPanelField::CheckBox1) && !isParameterField(TPanelField::None) &&
         parameterFieldAt(kParameterCount, TParameterEnd::Value) == TPanelField::None;
}
static_assert(parameterFieldsRoundTrip());

// The parameter fields of a letter, or null for a letter that has none (T among them).
constexpr const TParameterFields* parameterFieldsOf(char letter) {
  const std::size_t i = parameterIndex(letter);
  return i < kParameterCount ? &kParameterFields[i] : nullptr;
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
