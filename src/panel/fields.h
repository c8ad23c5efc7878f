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
#include <optional>
#include <span>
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

// A plot holds curves 1 to kMaxCurves, each with these texts of its own (the window, the axes
// and the parameters belong to the plot). Curve 1's first five are the panel's own edits.
inline constexpr std::size_t kMaxCurves = 16;
enum class TCurvePart : std::uint8_t { X, Y, TFrom, TTo, Segments, Colour, Hidden };
inline constexpr std::size_t kCurveParts = 7;

// The fields in the order the Draw command reads them, then the check box, then the parameters'
// fields, three a letter in the letters' order (parameterField names them), then curve 1's
// colour and hidden flag, then the seven fields of each curve from 2 on (curveField names them).
// None stands for "no field" where a place or a failure has none.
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
  Colour1 = FirstParameter + kParameterEnds * kParameterCount,
  Hidden1,
  FirstCurve,
  // The picture's size in pixels, "WxH".
  Size = FirstCurve + kCurveParts * (kMaxCurves - 1),
  // The picture's options, each off by default: a grid at the ticks, the defined parts of a
  // curve drawn where some of its points do not evaluate, and a parameter's family of curves.
  Grid,
  DefinedParts,
  Family,
  None,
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
  return field >= TPanelField::FirstParameter && field < TPanelField::Colour1;
}

// The field of a curve's part: curveField(1, TCurvePart::X) is EditEq1, curveField(2,
// TCurvePart::TTo) is t-to.2. None for a curve outside 1..kMaxCurves.
constexpr TPanelField curveField(std::size_t curve, TCurvePart part) {
  if (curve < 1 || curve > kMaxCurves) return TPanelField::None;
  if (curve == 1) {
    constexpr std::array<TPanelField, kCurveParts> kFirst{
        TPanelField::EditEq1, TPanelField::EditEq2, TPanelField::EditT1, TPanelField::EditT2,
        TPanelField::EditSeg, TPanelField::Colour1, TPanelField::Hidden1};
    return kFirst[static_cast<std::size_t>(part)];
  }
  return static_cast<TPanelField>(static_cast<std::size_t>(TPanelField::FirstCurve) +
                                  kCurveParts * (curve - 2) + static_cast<std::size_t>(part));
}

// The curve a field belongs to (1 to kMaxCurves), or 0 for a field of the plot (the window, the
// axes, a parameter) and for None.
constexpr std::size_t curveOf(TPanelField field) {
  switch (field) {
    case TPanelField::EditEq1:
    case TPanelField::EditEq2:
    case TPanelField::EditT1:
    case TPanelField::EditT2:
    case TPanelField::EditSeg:
    case TPanelField::Colour1:
    case TPanelField::Hidden1:
      return 1;
    default:
      break;
  }
  if (field < TPanelField::FirstCurve || field >= TPanelField::Size) return 0;
  return 2 + (static_cast<std::size_t>(field) - static_cast<std::size_t>(TPanelField::FirstCurve)) /
                 kCurveParts;
}

// Which of its curve's texts a curve field is (only for a field whose curveOf is not 0).
constexpr TCurvePart curvePartOf(TPanelField field) {
  switch (field) {
    case TPanelField::EditEq1:
      return TCurvePart::X;
    case TPanelField::EditEq2:
      return TCurvePart::Y;
    case TPanelField::EditT1:
      return TCurvePart::TFrom;
    case TPanelField::EditT2:
      return TCurvePart::TTo;
    case TPanelField::EditSeg:
      return TCurvePart::Segments;
    case TPanelField::Colour1:
      return TCurvePart::Colour;
    case TPanelField::Hidden1:
      return TCurvePart::Hidden;
    default:
      return static_cast<TCurvePart>(
          (static_cast<std::size_t>(field) - static_cast<std::size_t>(TPanelField::FirstCurve)) %
          kCurveParts);
  }
}

// The same part of curve 1: the panel's edit that shows a selected curve's text.
constexpr TPanelField firstCurveField(TPanelField field) {
  return curveOf(field) == 0 ? field : curveField(1, curvePartOf(field));
}

// A field of a curve after the first: the panel has no edit of its own for it.
constexpr bool isLaterCurveField(TPanelField field) {
  return field >= TPanelField::FirstCurve && field < TPanelField::Size;
}

// A field added to the plot after the panel's own: a parameter's or a curve's colour, hidden
// flag or later curve. Plot files and "Copy as Command" give such a field only where it differs
// from its default, so that a plot that uses none of them is written as it always was.
constexpr bool isAddedField(TPanelField field) {
  return field >= TPanelField::FirstParameter && field < TPanelField::None;
}

// A picture's size in pixels, each side from kMinPictureSide to kMaxPictureSide.
inline constexpr std::int32_t kMinPictureSide = 50;
inline constexpr std::int32_t kMaxPictureSide = 4000;
struct TPictureSize {
  std::int32_t Width = 500, Height = 500;
  friend bool operator==(const TPictureSize&, const TPictureSize&) = default;
};
// The rule, for a refusal.
inline constexpr std::string_view kPictureSizeRule =
    "WIDTHxHEIGHT, two whole numbers from 50 to 4000 joined by a lower-case x (1200x800)";
// The size a text gives: two unsigned decimal integers joined by a lower-case "x", no spaces,
// each side within the limits; nothing for any other text.
constexpr std::optional<TPictureSize> PictureSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view digits) -> std::optional<std::int32_t> {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      if (value > kMaxPictureSide) return std::nullopt;
    }
    if (value < kMinPictureSide) return std::nullopt;
    return static_cast<std::int32_t>(value);
  };
  const std::optional<std::int32_t> w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return TPictureSize{*w, *h};
}
static_assert(PictureSize("500x500") == TPictureSize{500, 500} &&
              PictureSize("4000x60") == TPictureSize{4000, 60} && !PictureSize("49x500") &&
              !PictureSize("500X500") && !PictureSize(" 500x500") && !PictureSize("500x") &&
              !PictureSize("500x500x5") && !PictureSize("4001x50") &&
              !PictureSize("99999999999999999999x50"));

// A parameter's family: every curve that uses the letter drawn Count times, at the values the
// animation's frames give from the parameter's "from" to its "to".
inline constexpr std::int32_t kMinFamily = 2;
inline constexpr std::int32_t kMaxFamily = 16;
struct TFamily {
  char Letter = 0;
  std::int32_t Count = 0;
  friend bool operator==(const TFamily&, const TFamily&) = default;
};
inline constexpr std::string_view kFamilyRule =
    "param-K:N, with K one of the parameters' letters and N a whole number from 2 to 16 "
    "(param-K:5)";
// The family a text gives: "param-", a parameter's letter, ":" and an unsigned decimal count
// within the limits, nothing else; nothing for any other text (the empty text is no family).
constexpr std::optional<TFamily> FamilyOf(std::string_view text) {
  constexpr std::string_view kPrefix = "param-";
  if (text.size() < kPrefix.size() + 3 || text.substr(0, kPrefix.size()) != kPrefix)
    return std::nullopt;
  const char letter = text[kPrefix.size()];
  if (parameterIndex(letter) >= kParameterCount || text[kPrefix.size() + 1] != ':')
    return std::nullopt;
  std::int32_t count = 0;
  for (const char c : text.substr(kPrefix.size() + 2)) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
    if (count > kMaxFamily) return std::nullopt;
  }
  if (count < kMinFamily) return std::nullopt;
  return TFamily{letter, count};
}
static_assert(FamilyOf("param-K:5") == TFamily{'K', 5} && FamilyOf("param-R:16") &&
              !FamilyOf("param-K:1") && !FamilyOf("param-K:17") && !FamilyOf("param-T:5") &&
              !FamilyOf("param-k:5") && !FamilyOf("param-K:") && !FamilyOf("param-K5") &&
              !FamilyOf("") && !FamilyOf("param-K:05x"));

// The colours a curve may take: palette entries that reach at least 3:1 against white, none of
// them the axes' red. Curve k takes the k-th by default, the list starting again after the last.
struct TCurveColour {
  std::string_view Name;
  std::uint8_t Index;
};
inline constexpr std::array<TCurveColour, 6> kCurveColours{{
    {"blue", 180},
    {"orange", 16},
    {"green", 90},
    {"purple", 118},
    {"black", 0},
    {"olive", 21},
}};

// The colour a curve takes by default.
constexpr const TCurveColour& defaultCurveColour(std::size_t curve) {
  return kCurveColours[(curve - 1) % kCurveColours.size()];
}

// The colour of this name, or null for a name that is none of them.
constexpr const TCurveColour* curveColourNamed(std::string_view name) {
  for (const TCurveColour& c : kCurveColours) {
    if (c.Name == name) return &c;
  }
  return nullptr;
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
  Colour,    // the name of one of kCurveColours
  Size,      // a picture's size, "WxH" (PictureSize reads it)
  Family,    // a parameter's family, "param-K:N", or empty for none (FamilyOf reads it)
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
  std::array<char, 32> Text{};
  std::size_t Size = 0;
  constexpr TShortName(std::string_view a, char letter = 0, std::string_view b = {}) {
    for (char c : a) Text[Size++] = c;
    if (letter != 0) Text[Size++] = letter;
    for (char c : b) Text[Size++] = c;
  }
  constexpr TShortName() = default;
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

// The names of a curve's seven fields from its number: curve 1's colour and hidden flag are
// "colour" and "hidden"; a later curve's fields are curve 1's names followed by ".K" (x.2,
// t-to.2, colour.2), read "curve 2 x equation", ...
struct TCurveNames {
  std::array<TShortName, kCurveParts> Name, ObjectName, AccessibleName;
  constexpr explicit TCurveNames(std::size_t curve) {
    constexpr std::array<std::string_view, kCurveParts> kNames{
        "x", "y", "t-from", "t-to", "segments", "colour", "hidden"};
    constexpr std::array<std::string_view, kCurveParts> kObjects{
        "EditEq1_", "EditEq2_", "EditT1_", "EditT2_", "EditSeg_", "ColourBox", "HiddenBox"};
    constexpr std::array<std::string_view, kCurveParts> kSpoken{
        " x equation",         " y equation", " t from", " t to",
        " number of segments", " colour",     " hidden"};
    const bool first = curve == 1;
    const char tens = curve >= 10 ? static_cast<char>('0' + curve / 10) : 0;
    const char units = static_cast<char>('0' + curve % 10);
    auto numbered = [&](std::string_view a, std::string_view b, char dot = 0) {
      TShortName n(a);
      if (dot != 0) n.Text[n.Size++] = dot;
      if (tens != 0) n.Text[n.Size++] = tens;
      n.Text[n.Size++] = units;
      for (char ch : b) n.Text[n.Size++] = ch;
      return n;
    };
    for (std::size_t part = 0; part < kCurveParts; ++part) {
      const bool own = part >= static_cast<std::size_t>(TCurvePart::Colour);
      Name[part] = first ? TShortName(kNames[part]) : numbered(kNames[part], "", '.');
      ObjectName[part] = numbered(kObjects[part], "");
      AccessibleName[part] =
          first && !own ? TShortName(kSpoken[part].substr(1)) : numbered("curve ", kSpoken[part]);
    }
  }
};
inline constexpr std::array<TCurveNames, kMaxCurves> kCurveNames = [] {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<TCurveNames, kMaxCurves>{TCurveNames(I + 1)...};
  }
  (std::make_index_sequence<kMaxCurves>());
}();

// What a curve's fields are, their labels in the panel (a selected curve's texts stand in curve
// 1's edits) and the texts they start with, by TCurvePart (a colour starts at the curve's own).
inline constexpr std::array<TFieldKind, kCurveParts> kCurvePartKinds{
    TFieldKind::Equation, TFieldKind::Equation, TFieldKind::Number, TFieldKind::Number,
    TFieldKind::Number,   TFieldKind::Colour,   TFieldKind::Flag};
inline constexpr std::array<std::string_view, kCurveParts> kCurvePartLabels{
    "x =", "y =", "t", "t", "No of Segm.", "Colour", "Hidden"};
inline constexpr std::array<std::string_view, kCurveParts> kCurvePartLabelObjects{
    "StaticText4", "StaticText6", "StaticText1", "StaticText1",
    "StaticText8", "LabelColour", "LabelHidden"};
inline constexpr std::array<std::string_view, kCurveParts> kCurvePartDefaults{
    "3*sin(3*t)", "3*cos(5*t)", "0", "6.2833", "500", "", "no"};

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
  for (std::size_t curve = 1; curve <= kMaxCurves; ++curve) {
    const TCurveNames& c = kCurveNames[curve - 1];
    for (std::size_t part = 0; part < kCurveParts; ++part) {
      const TPanelField field = curveField(curve, static_cast<TCurvePart>(part));
      if (curve == 1 && part < kCurveParts - 2) continue;  // the panel's own rows
      rows[static_cast<std::size_t>(field)] = {field,
                                               kCurvePartKinds[part],
                                               c.Name[part].View(),
                                               c.ObjectName[part].View(),
                                               kCurvePartLabels[part],
                                               kCurvePartLabelObjects[part],
                                               c.AccessibleName[part].View(),
                                               part == static_cast<std::size_t>(TCurvePart::Colour)
                                                   ? defaultCurveColour(curve).Name
                                                   : kCurvePartDefaults[part]};
    }
  }
  rows[static_cast<std::size_t>(TPanelField::Size)] = {
      TPanelField::Size, TFieldKind::Size, "size",   "EditSize", "Size",
      "LabelSize",       "picture size",   "500x500"};
  rows[static_cast<std::size_t>(TPanelField::Grid)] = {
      TPanelField::Grid, TFieldKind::Flag, "grid",      "CheckGrid",
      "Show Grid",       "CheckGrid",      "Show Grid", "no"};
  rows[static_cast<std::size_t>(TPanelField::DefinedParts)] = {
      TPanelField::DefinedParts, TFieldKind::Flag,    "defined-parts",      "CheckDefinedParts",
      "Draw Defined Parts",      "CheckDefinedParts", "Draw Defined Parts", "no"};
  rows[static_cast<std::size_t>(TPanelField::Family)] = {
      TPanelField::Family, TFieldKind::Family, "family", "EditFamily", "Family",
      "LabelFamily",       "family",           ""};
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
         parameterFieldAt(kParameterCount, TParameterEnd::Value) == TPanelField::Colour1;
}
static_assert(parameterFieldsRoundTrip());

static_assert(curveField(1, TCurvePart::Segments) == TPanelField::EditSeg &&
              curveField(2, TCurvePart::X) == TPanelField::FirstCurve &&
              curveField(16, TCurvePart::Hidden) == static_cast<TPanelField>(137) &&

              curveField(17, TCurvePart::X) == TPanelField::None &&
              curveField(0, TCurvePart::X) == TPanelField::None);
static_assert(fieldRow(curveField(2, TCurvePart::TTo)).name == "t-to.2" &&
              fieldRow(curveField(12, TCurvePart::Colour)).name == "colour.12" &&
              fieldRow(curveField(10, TCurvePart::Colour)).defaultText == "purple" &&
              fieldRow(curveField(7, TCurvePart::Colour)).defaultText == "blue" &&
              fieldRow(TPanelField::Colour1).name == "colour" &&
              fieldRow(TPanelField::Hidden1).accessibleName == "curve 1 hidden" &&
              fieldRow(curveField(2, TCurvePart::X)).accessibleName == "curve 2 x equation" &&
              fieldRow(curveField(16, TCurvePart::Segments)).defaultText == "500" &&
              fieldRow(curveField(3, TCurvePart::Hidden)).kind == TFieldKind::Flag);

// Every curve field finds its curve and part again, and no plot field is one.
constexpr bool curveFieldsRoundTrip() {
  for (std::size_t curve = 1; curve <= kMaxCurves; ++curve) {
    for (std::size_t part = 0; part < kCurveParts; ++part) {
      const TPanelField field = curveField(curve, static_cast<TCurvePart>(part));
      if (curveOf(field) != curve || curvePartOf(field) != static_cast<TCurvePart>(part) ||
          fieldRow(field).kind != kCurvePartKinds[part])
        return false;
    }
  }
  return curveOf(TPanelField::EditX1) == 0 && curveOf(TPanelField::CheckBox1) == 0 &&
         curveOf(parameterField('Y', TParameterEnd::To)) == 0 && curveOf(TPanelField::None) == 0;
}
static_assert(curveFieldsRoundTrip());

// The parameter fields of a letter, or null for a letter that has none (T among them).
constexpr const TParameterFields* parameterFieldsOf(char letter) {
  const std::size_t i = parameterIndex(letter);
  return i < kParameterCount ? &kParameterFields[i] : nullptr;
}

// The rows of the fields that have a control of their own in the panel: the nine edits, the
// check box and the parameters'. A curve's colour and hidden flag, and a later curve's texts,
// are shown through the curve that is selected.
inline constexpr std::span<const TFieldRow> kPanelControlRows{
    kFieldRows.data(), static_cast<std::size_t>(TPanelField::Colour1)};

// Whether a plot with this many curves has the field: a plot field, or a field of one of its
// curves.
constexpr bool fieldInPlot(TPanelField field, std::size_t curves) {
  return curveOf(field) <= curves;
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

// The colours' names as one phrase, for a refusal: "blue, orange, green, purple, black or olive".
std::string curveColourNames();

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
