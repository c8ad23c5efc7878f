/*
 * Converts rows of kActionRows into Qt key sequences and window-scoped QActions, and finds which
 * key-only plot row a pressed key belongs to in a mode. actionKeys feeds both: makeAction sets its
 * list as the QAction's shortcuts, and plotKeyAction compares the pressed key with it row by row,
 * returning the first match in table order.
 */
#include "gui/window_actions.h"

#include <QAction>
#include <QWidget>

namespace paramcurve {

QList<QKeySequence> actionKeys(const TActionRow& row) {
  QList<QKeySequence> keys;
  for (const std::string_view key : {row.key, row.otherKey}) {
    if (!key.empty()) {
      keys.append(QKeySequence::fromString(
          QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
          QKeySequence::PortableText));
    }
  }
  return keys;
}

QAction* makeAction(const TActionRow& row, QWidget& window) {
  // A key-only row has an empty menuText, so its accessible name becomes the QAction's text.
  const std::string_view text = row.menu != TActionMenu::None ? row.menuText : row.accessibleName;
  auto* action =
      new QAction(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), &window);
  action->setObjectName(
      QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size())));
  action->setShortcuts(actionKeys(row));
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  return action;
}

std::optional<TWindowAction> plotKeyAction(TActionMode mode, QKeyCombination key) {
  const QKeySequence pressed(key);
  for (const TActionRow& row : kActionRows) {
    if (row.menu != TActionMenu::None || (row.windows & kPlotWindow) == 0 ||
        (row.modes & mode) == 0)
      continue;
    if (actionKeys(row).contains(pressed)) return row.action;
  }
  return std::nullopt;
}

}  // namespace paramcurve
