/*
 * Builds the About text, with the version string joined in at compile time, and shows it in a
 * modal information box.
 */
#include "gui/app/about.h"

#include <QMessageBox>

namespace paramcurve {

QString aboutText() {
  return QStringLiteral(
      "paramcurve " PARAMCURVE_VERSION
      "\n\n"
      "Plots a plane parametric curve x = f(t), y = g(t), exactly and reproducibly.\n\n"
      "Copyright (c) 2026 paramcurve maintainers\n"
      "Released under the MIT licence.");
}

void showAboutBox(QWidget* parent) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("About paramcurve"), aboutText(),
                  QMessageBox::Ok, parent);
  // Plain text keeps any markup-like characters in the text from being read as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace paramcurve
