/*
 * Builds hidden labels that lie over the plot window and let the pointer through, and shows a note
 * across the plot's width at its top or bottom edge.
 */
#include "gui/plot_notes.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace paramcurve {

QLabel* overlayLabel(QWidget& window, const char* name, const char* style) {
  auto* label = new QLabel(&window);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QString::fromLatin1(style));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->hide();
  return label;
}

QLabel* plotNote(QWidget& plot, const char* name) {
  QLabel* note = overlayLabel(
      plot, name,
      "background: #fff0f0; color: #a00000; border: 1px solid #a00000; padding: 2px 4px;");
  note->setWordWrap(true);
  return note;
}

void showPlotNote(QLabel& note, const QString& text, TNoteEdge edge) {
  QWidget& plot = *note.parentWidget();
  note.setText(text);
  // The note is the plot's width less 4 pixels on each side, but at least 100 pixels: a 300-wide
  // plot gives a 292-wide note.
  note.setFixedWidth(std::max(100, plot.width() - 8));
  note.adjustSize();
  // At the bottom edge, the note sits 4 pixels above it, or at 0 when it is taller than the plot.
  note.move(4, edge == TNoteEdge::Top ? 4 : std::max(0, plot.height() - note.height() - 4));
  note.show();
  // Raising the note puts it above children created after it.
  note.raise();
}

}  // namespace paramcurve
