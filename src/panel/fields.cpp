// The field table's texts that are made from its rows.
#include "panel/fields.h"

#include <string>
#include <utility>
#include <vector>

namespace paramcurve {

namespace {

// Names joined as a phrase: "a, b or c".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string numberFieldNames() {
  constexpr char kLetter = 'K';
  std::vector<std::string> names;
  std::vector<std::string> later;
  for (const TFieldRow& row : kFieldRows) {
    if (row.kind != TFieldKind::Number || isParameterField(row.field) ||
        isLaterCurveField(row.field))
      continue;
    names.emplace_back(row.name);
    // Fifteen more of each curve's names would drown the phrase: a later curve's are curve 1's
    // with the curve's number after a dot, said once.
    if (curveOf(row.field) == 1) later.push_back(std::string(row.name) + "." + kLetter);
  }
  const TParameterFields& first = kParameterFields.front();
  for (const TPanelField field : {first.value, first.from, first.to}) {
    std::string name(fieldRow(field).name);
    name[name.find(first.letter)] = kLetter;
    names.push_back(std::move(name));
  }
  std::string text = listed(names) + " with " + kLetter + " one of";
  for (const TParameterFields& p : kParameterFields) text += std::string(" ") + p.letter;
  text += std::string("; for curve ") + kLetter + " from 2 to " + std::to_string(kMaxCurves) +
          ", " + listed(later);
  return text;
}

std::string curveColourNames() {
  std::vector<std::string> names;
  for (const TCurveColour& c : kCurveColours) names.emplace_back(c.Name);
  return listed(names);
}

}  // namespace paramcurve
