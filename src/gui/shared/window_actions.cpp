/*
 * Turns rows of kActionRows into Qt objects and keeps what each action does. actionKeys parses a
 * row's keys, and makeAction makes from them a QAction owned by a window. plotKeyAction finds the
 * key-only plot row that a pressed key means in a mode. TActionBoard::bind stores the handler at
 * the action's index and makes the row's QActions, whose triggered signal calls run; menuActions
 * then gathers the plot window's entries in table order.
 */
#include "gui/shared/window_actions.h"

#include <QAction>
#include <QWidget>
#include <cassert>
#include <utility>

namespace paramcurve {

QList<QKeySequence> actionKeys(const TActionRow& row) {
  QList<QKeySequence> keys;
  // An empty key or otherKey is skipped, so a row without keys gives an empty list and its QAction
  // gets no shortcut.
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
    // Menu rows are left to their QActions. Only key-only plot rows whose modes share a bit with
    // mode can match: Left in kTracingMode skips PanLeft (kNormalMode only) and returns
    // TracePrevious.
    if (row.menu != TActionMenu::None || (row.windows & kPlotWindow) == 0 ||
        (row.modes & mode) == 0)
      continue;
    if (actionKeys(row).contains(pressed)) return row.action;
  }
  return std::nullopt;
}

TActionBoard::TActionBoard(QWidget& plotWindow, QWidget& panelWindow)
    : plotWindow_(plotWindow), panelWindow_(panelWindow) {}

void TActionBoard::bind(TWindowAction id, std::function<void()> handler) {
  assert(!bound(id) && "an action is bound once");
  handlers_[index(id)] = std::move(handler);
  const TActionRow& row = actionRow(id);
  const auto connectTo = [this, id](QAction* action) {
    // The connection calls run, which looks the handler up in handlers_ at trigger time rather
    // than holding a copy.
    QObject::connect(action, &QAction::triggered, action, [this, id] { run(id); });
  };
  // Key-only plot rows get no QAction because the key handler reads them. The panel's QActions are
  // not stored, so action() and menuActions see only plot menu entries.
  if ((row.windows & kPlotWindow) != 0 && row.menu != TActionMenu::None) {
    plotActions_[index(id)] = makeAction(row, plotWindow_);
    connectTo(plotActions_[index(id)]);
  }
  if ((row.windows & kPanelWindow) != 0) connectTo(makeAction(row, panelWindow_));
}

void TActionBoard::run(TWindowAction id) const {
  if (const auto& handler = handlers_[index(id)]) handler();
}

QList<QAction*> TActionBoard::menuActions(TActionMenu menu) const {
  QList<QAction*> actions;
  for (const TActionRow& row : kActionRows) {
    if (row.menu == menu && plotActions_[index(row.action)] != nullptr)
      actions.append(plotActions_[index(row.action)]);
  }
  return actions;
}

}  // namespace paramcurve
