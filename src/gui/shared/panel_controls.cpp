#include "gui/shared/panel_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QString>

namespace paramcurve {

std::string toEngineText(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // By code point, so that a character outside the basic plane is one byte too.
  for (const char32_t c : text.toUcs4()) {
    bytes.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c))
                              : kUnrepresentable);
  }
  return bytes;
}

QString fromEngineText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TPanelControls::writeFields(const TPanelTexts& fields) {
  // What no control shows (the curves not selected, their count) goes to the document first, so
  // that the controls then show the curves the fields have; each control's own text is written
  // as before, as typing would.
  TPanelTexts rest = fields;
  const TPanelTexts typed = readFields();
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row)) {
      if (edit(row.field) != nullptr) FieldText(rest, row.field) = FieldText(typed, row.field);
    } else if (checkBox(row.field) != nullptr) {
      FieldFlag(rest, row.field) = FieldFlag(typed, row.field);
    }
  }
  document().typeAll(rest);
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row)) {
      QLineEdit* e = edit(row.field);
      if (e == nullptr) continue;
      // Kept in the edit's undo (setText would empty it), and shown from its start.
      e->selectAll();
      e->insert(fromEngineText(FieldText(fields, row.field)));
      e->setCursorPosition(0);
    } else if (QCheckBox* box = checkBox(row.field)) {
      box->setChecked(FieldFlag(fields, row.field));
    }
  }
  // Whatever a control could not take (a curve whose number went while the count changed).
  document().typeAll(fields);
}

}  // namespace paramcurve
