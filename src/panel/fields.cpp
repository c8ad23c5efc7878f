// The field table's texts that are made from its rows.
#include "panel/fields.h"

#include <string>
#include <utility>
#include <vector>

namespace paramcurve {

std::string numberFieldNames() {
  constexpr char kLetter = 'K';
  std::vector<std::string> names;
  for (const TFieldRow& row : kFieldRows) {
    if (row.kind == TFieldKind::Number && !isParameterField(row.field))
      names.emplace_back(row.name);
  }
  const TParameterFields& first = kParameterFields.front();
  for (const TPanelField field : {first.value, first.from, first.to}) {
    std::string name(fieldRow(field).name);
    name[name.find(first.letter)] = kLetter;
    names.push_back(std::move(name));
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  text += std::string(" with ") + kLetter + " one of";
  for (const TParameterFields& p : kParameterFields) text += std::string(" ") + p.letter;
  return text;
}

}  // namespace paramcurve
