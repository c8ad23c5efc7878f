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
  for (const TFieldRow& row : kPanelControlRows) {
    if (isTextField(row)) {
      const std::string& text = FieldText(fields, row.field);
      // Kept in the edit's undo (setText would empty it), and shown from its start.
      QLineEdit* e = edit(row.field);
      e->selectAll();
      e->insert(fromEngineText(text));
      e->setCursorPosition(0);
    } else {
      checkBox(row.field)->setChecked(FieldFlag(fields, row.field));
    }
  }
}

}  // namespace paramcurve
