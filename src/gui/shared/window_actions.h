// The windows' actions, one row each: what the user can ask of the plot window and the panel
// by key or by the plot window's context menu. The windows wire their actions from this table
// and from nothing else, so that a key is bound in one place, and a test (and the compiler)
// holds that no key is bound twice in one window and mode.
#pragma once

#include <QKeySequence>
#include <QList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

class QAction;
class QWidget;

namespace paramcurve {

enum class TWindowAction : std::uint8_t {
  // The plot window's context menu: the picture.
  SaveImage,
  CopyImage,
  CopyAsCommand,
  // The plot window's context menu: the other windows.
  ShowPanel,
  EquationSyntax,
  About,
  // The plot window's keys for the view.
  ZoomIn,
  ZoomOut,
  PanLeft,
  PanRight,
  PanUp,
  PanDown,
  StepBack,
  GoHome,
  // The panel's keys.
  ShowPlot,
  OpenPlot,
  SavePlot,
  SavePlotAs,
  Trace,
  TracePrevious,
  TraceNext,
  TraceBackTen,
  TraceForwardTen,
  TraceFirst,
  TraceLast,
  PlayPause,
  PlaySound,
  Stop,
  // The plot window's context menu: the plot's files.
  SaveSound,
  Animate,
  SaveAnimation,
  // The plot window's context menu: the picture's points.
  CopyPoints,
  // The plot window's keys for its context menu.
  ContextMenu,
  // The plot window's history, forward again.
  StepForward,
  // The picture's description, spoken on request.
  Describe,
  // The trace's jumps to the next and the previous point of interest.
  NextExtremeOfX,
  PreviousExtremeOfX,
  NextExtremeOfY,
  PreviousExtremeOfY,
  NextAxisCrossing,
  PreviousAxisCrossing,
  NextWindowEdge,
  PreviousWindowEdge,
  // The plot window's context menu, after Copy Points: the table of the picture's points.
  ShowPoints,
  // The trace to the next and the previous curve shown.
  TraceNextCurve,
  TracePreviousCurve,
  // The plot window's context menu, after the points: a curve added to the plot.
  AddCurve,
  // The plot window's context menu, last of the picture's entries: its size.
  FitPictureToWindow,
  PictureSize,
  // The picture's options: the grid, the defined parts of a curve, and drawing what is typed.
  ShowGrid,
  DrawDefinedParts,
  DrawAsYouType,
};

// The windows an action belongs to, and the modes in which it holds: each a set of bits.
enum TActionWindow : std::uint8_t { kPlotWindow = 1, kPanelWindow = 2 };
enum TActionMode : std::uint8_t { kNormalMode = 1, kTracingMode = 2, kEveryMode = 3 };

// Where an action shows in the plot window's context menu: with the picture's actions, after
// them with the plot's files (and what is made of them), then with the windows the program
// opens, or not at all (a key only).
enum class TActionMenu : std::uint8_t { None, Picture, Windows, File };

struct TActionRow {
  TWindowAction action;
  // The action's name in the code and the tests (the QAction's object name).
  std::string_view name;
  // Its keys in Qt's portable text ("Ctrl+E"), "" for none; a second key does the same
  // ("=" beside "+", the same key unshifted on most keyboards).
  std::string_view key;
  std::string_view otherKey;
  TActionMenu menu;
  std::string_view menuText;
  // What a screen reader says for it: a menu entry says its text (without the dots that say a
  // dialog follows); a key has no widget of its own, so this names it.
  std::string_view accessibleName;
  std::uint8_t windows;
  std::uint8_t modes;
};

// A menu entry, and a key of the panel, is a QAction of its window with the keys as window
// shortcuts. The plot window's keys without an entry are read by its key handler, only while no
// drag runs and whatever Shift and the keypad say ("+" is Shift+= on many keyboards).
inline constexpr std::array<TActionRow, 52> kActionRows{{
    {TWindowAction::SaveImage, "save-image", "Ctrl+E", "", TActionMenu::Picture, "Save Image...",
     "Save Image", kPlotWindow, kEveryMode},
    {TWindowAction::CopyImage, "copy-image", "Ctrl+C", "", TActionMenu::Picture, "Copy Image",
     "Copy Image", kPlotWindow, kEveryMode},
    {TWindowAction::CopyAsCommand, "copy-command", "", "", TActionMenu::Picture, "Copy as Command",
     "Copy as Command", kPlotWindow, kEveryMode},
    {TWindowAction::ShowPanel, "show-panel", "F6", "", TActionMenu::Windows, "Show Control Panel",
     "Show Control Panel", kPlotWindow, kEveryMode},
    {TWindowAction::EquationSyntax, "equation-syntax", "", "", TActionMenu::Windows,
     "Equation Syntax", "Equation Syntax", kPlotWindow, kEveryMode},
    {TWindowAction::About, "about", "", "", TActionMenu::Windows, "About paramcurve",
     "About paramcurve", kPlotWindow, kEveryMode},
    {TWindowAction::ZoomIn, "zoom-in", "+", "=", TActionMenu::None, "", "zoom in", kPlotWindow,
     kEveryMode},
    {TWindowAction::ZoomOut, "zoom-out", "-", "", TActionMenu::None, "", "zoom out", kPlotWindow,
     kEveryMode},
    // An arrow moves the view that way: the picture moves the other way.
    {TWindowAction::PanLeft, "pan-left", "Left", "", TActionMenu::None, "", "pan left", kPlotWindow,
     kNormalMode},
    {TWindowAction::PanRight, "pan-right", "Right", "", TActionMenu::None, "", "pan right",
     kPlotWindow, kNormalMode},
    {TWindowAction::PanUp, "pan-up", "Up", "", TActionMenu::None, "", "pan up", kPlotWindow,
     kNormalMode},
    {TWindowAction::PanDown, "pan-down", "Down", "", TActionMenu::None, "", "pan down", kPlotWindow,
     kNormalMode},
    {TWindowAction::StepBack, "step-back", "Ctrl+Z", "", TActionMenu::None, "",
     "step back to the view before", kPlotWindow, kEveryMode},
    {TWindowAction::GoHome, "home", "Home", "", TActionMenu::None, "",
     "return to the view of the last Draw", kPlotWindow, kNormalMode},
    {TWindowAction::ShowPlot, "show-plot", "F6", "", TActionMenu::None, "", "go to the plot window",
     kPanelWindow, kEveryMode},

    {TWindowAction::OpenPlot, "open-plot", "Ctrl+O", "", TActionMenu::File, "Open Plot...",
     "Open Plot", kPlotWindow | kPanelWindow, kEveryMode},
    {TWindowAction::SavePlot, "save-plot", "Ctrl+S", "", TActionMenu::File, "Save Plot",
     "Save Plot", kPlotWindow | kPanelWindow, kEveryMode},
    {TWindowAction::SavePlotAs, "save-plot-as", "Ctrl+Shift+S", "", TActionMenu::File,
     "Save Plot As...", "Save Plot As", kPlotWindow | kPanelWindow, kEveryMode},
    // The trace: T (or its entry) puts a marker on the curve; while it shows, the keys that
    // pan move it along the curve instead.
    {TWindowAction::Trace, "trace", "T", "", TActionMenu::Picture, "Trace", "Trace", kPlotWindow,
     kEveryMode},
    {TWindowAction::TracePrevious, "trace-previous", "Left", "", TActionMenu::None, "",
     "previous point", kPlotWindow, kTracingMode},
    {TWindowAction::TraceNext, "trace-next", "Right", "", TActionMenu::None, "", "next point",
     kPlotWindow, kTracingMode},
    {TWindowAction::TraceBackTen, "trace-back-ten", "PgUp", "", TActionMenu::None, "",
     "ten points back", kPlotWindow, kTracingMode},
    {TWindowAction::TraceForwardTen, "trace-forward-ten", "PgDown", "", TActionMenu::None, "",
     "ten points on", kPlotWindow, kTracingMode},
    {TWindowAction::TraceFirst, "trace-first", "Home", "", TActionMenu::None, "", "first point",
     kPlotWindow, kTracingMode},
    {TWindowAction::TraceLast, "trace-last", "End", "", TActionMenu::None, "", "last point",
     kPlotWindow, kTracingMode},
    // Space is the sound's while it plays or is paused, otherwise the animation's. Escape stops
    // what plays (the sound, the animation); with nothing playing it ends the trace.
    {TWindowAction::PlayPause, "play-pause", "Space", "", TActionMenu::None, "", "play or pause",
     kPlotWindow, kEveryMode},
    {TWindowAction::PlaySound, "play-sound", "P", "", TActionMenu::File, "Play Curve", "Play Curve",
     kPlotWindow, kEveryMode},
    {TWindowAction::Stop, "stop", "Esc", "", TActionMenu::None, "", "stop", kPlotWindow,
     kEveryMode},
    {TWindowAction::SaveSound, "save-sound", "", "", TActionMenu::File, "Save Sound...",
     "Save Sound", kPlotWindow, kEveryMode},
    {TWindowAction::Animate, "animate", "", "", TActionMenu::File, "Animate...", "Animate",
     kPlotWindow, kEveryMode},
    {TWindowAction::SaveAnimation, "save-animation", "", "", TActionMenu::File, "Save Animation...",
     "Save Animation", kPlotWindow, kEveryMode},
    {TWindowAction::CopyPoints, "copy-points", "", "", TActionMenu::Picture, "Copy Points",
     "Copy Points", kPlotWindow, kEveryMode},
    {TWindowAction::ContextMenu, "context-menu", "Shift+F10", "Menu", TActionMenu::None, "",
     "open the context menu", kPlotWindow, kEveryMode},
    // Redo: forward again through the steps that Ctrl+Z went back over; the edits keep their own
    // undo and redo, since these are shortcuts of the plot window only.
    {TWindowAction::StepForward, "step-forward", "Ctrl+Shift+Z", "Ctrl+Y", TActionMenu::None, "",
     "step forward to the view after", kPlotWindow, kEveryMode},
    // What the picture shows, in the words of its description, whatever has the focus in the
    // plot window: a screen reader reads the description only from the picture itself.
    {TWindowAction::Describe, "describe", "D", "", TActionMenu::None, "", "describe the picture",
     kPlotWindow, kEveryMode},
    // While tracing: X and Y to the next local extreme of x or y (a maximum or a minimum), A to
    // the next crossing of an axis, W to where the curve next leaves or re-enters the window;
    // with Shift, the previous one.
    {TWindowAction::NextExtremeOfX, "next-extreme-x", "X", "", TActionMenu::None, "",
     "next extreme of x", kPlotWindow, kTracingMode},
    {TWindowAction::PreviousExtremeOfX, "previous-extreme-x", "Shift+X", "", TActionMenu::None, "",
     "previous extreme of x", kPlotWindow, kTracingMode},
    {TWindowAction::NextExtremeOfY, "next-extreme-y", "Y", "", TActionMenu::None, "",
     "next extreme of y", kPlotWindow, kTracingMode},
    {TWindowAction::PreviousExtremeOfY, "previous-extreme-y", "Shift+Y", "", TActionMenu::None, "",
     "previous extreme of y", kPlotWindow, kTracingMode},
    {TWindowAction::NextAxisCrossing, "next-crossing", "A", "", TActionMenu::None, "",
     "next crossing of an axis", kPlotWindow, kTracingMode},
    {TWindowAction::PreviousAxisCrossing, "previous-crossing", "Shift+A", "", TActionMenu::None, "",
     "previous crossing of an axis", kPlotWindow, kTracingMode},
    {TWindowAction::NextWindowEdge, "next-window-edge", "W", "", TActionMenu::None, "",
     "next leaving or re-entering of the window", kPlotWindow, kTracingMode},
    {TWindowAction::PreviousWindowEdge, "previous-window-edge", "Shift+W", "", TActionMenu::None,
     "", "previous leaving or re-entering of the window", kPlotWindow, kTracingMode},
    {TWindowAction::ShowPoints, "show-points", "Ctrl+T", "", TActionMenu::Picture,
     "Table of Points", "Table of Points", kPlotWindow, kEveryMode},
    // While tracing, Up and Down take the marker to the next and the previous curve shown: the
    // keys that pan while no trace shows.
    {TWindowAction::TraceNextCurve, "trace-next-curve", "Up", "", TActionMenu::None, "",
     "next curve", kPlotWindow, kTracingMode},
    {TWindowAction::TracePreviousCurve, "trace-previous-curve", "Down", "", TActionMenu::None, "",
     "previous curve", kPlotWindow, kTracingMode},
    // A curve after the last, a copy of the selected one, which a variant is then one edit away
    // from; disabled once the plot holds as many curves as it can.
    {TWindowAction::AddCurve, "add-curve", "Ctrl+Shift+N", "", TActionMenu::Picture, "Add Curve",
     "Add Curve", kPlotWindow | kPanelWindow, kEveryMode},
    // The picture's size: checked, the picture follows the plot window as the user resizes it
    // (a setting of the program, kept from run to run, not a text of the plot); "Picture
    // Size..." asks for one as a text.
    {TWindowAction::FitPictureToWindow, "fit-picture", "Ctrl+Shift+F", "", TActionMenu::Picture,
     "Fit Picture to Window", "Fit Picture to Window", kPlotWindow, kEveryMode},
    {TWindowAction::PictureSize, "picture-size", "", "", TActionMenu::Picture, "Picture Size...",
     "Picture Size", kPlotWindow, kEveryMode},
    // Two of the picture's options, each a field of the plot and checked while it is on: a click
    // turns it over and draws, a step back as a zoom is. G is the plot window's alone, so that
    // the panel's edits still type it.
    {TWindowAction::ShowGrid, "show-grid", "G", "", TActionMenu::Picture, "Show Grid", "Show Grid",
     kPlotWindow, kEveryMode},
    {TWindowAction::DrawDefinedParts, "draw-defined-parts", "Ctrl+Shift+D", "",
     TActionMenu::Picture, "Draw Defined Parts", "Draw Defined Parts", kPlotWindow, kEveryMode},
    // The program's own setting for this run, no field: while it is checked, a pause in typing
    // draws the panel's texts. Its key is the panel's too, where the typing is.
    {TWindowAction::DrawAsYouType, "draw-as-you-type", "Ctrl+Shift+T", "", TActionMenu::Picture,
     "Draw as You Type", "Draw as You Type", kPlotWindow | kPanelWindow, kEveryMode},
}};

// Each row stands at its action's index.
constexpr bool actionsInOrder() {
  for (std::size_t i = 0; i < kActionRows.size(); ++i) {
    if (static_cast<std::size_t>(kActionRows[i].action) != i) return false;
  }
  return true;
}
static_assert(actionsInOrder());
static_assert(kActionRows[static_cast<std::size_t>(TWindowAction::SaveImage)].key == "Ctrl+E");

constexpr const TActionRow& actionRow(TWindowAction action) {
  return kActionRows[static_cast<std::size_t>(action)];
}

// The first two rows (by index) that bind one key in a window and mode they share; none when
// every key is bound once.
constexpr std::optional<std::pair<std::size_t, std::size_t>> firstKeyClash(
    std::span<const TActionRow> rows) {
  const auto shareKey = [](const TActionRow& a, const TActionRow& b) {
    for (const std::string_view k : {a.key, a.otherKey}) {
      if (!k.empty() && (k == b.key || k == b.otherKey)) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      const TActionRow &a = rows[i], &b = rows[j];
      if ((a.windows & b.windows) != 0 && (a.modes & b.modes) != 0 && shareKey(a, b))
        return std::pair{i, j};
    }
  }
  return std::nullopt;
}
static_assert(!firstKeyClash(kActionRows));

// --- Wiring them in the windows (Qt) ------------------------------------------------------------

// A row's keys as Qt reads them.
QList<QKeySequence> actionKeys(const TActionRow& row);

// The QAction of a row in its window: the menu entry's text (or, for a key alone, the
// accessible name), the row's keys as shortcuts of that window, and the row's name as its
// object name. Its behaviour is connected by the caller.
QAction* makeAction(const TActionRow& row, QWidget& window);

// The plot window's key that the key handler reads in this mode (a row without a menu entry),
// if the key is one.
std::optional<TWindowAction> plotKeyAction(TActionMode mode, QKeyCombination key);

// The actions as made: each row's QActions, and what each does. The part of the program that
// does an action binds it, and the binding makes the row's QActions in their windows (a menu
// entry or a shortcut of the plot window, a shortcut of the panel) connected to it; the plot
// window's key handler and the context menu read what is bound here. A key shared by two parts
// (Space, Escape) is bound once, by the window that decides between them.
class TActionBoard {
 public:
  TActionBoard(QWidget& plotWindow, QWidget& panelWindow);

  // Binds what an action does and makes its QActions. Each action is bound once.
  void bind(TWindowAction id, std::function<void()> handler);
  // Does what the action is bound to; nothing for an action that is not bound.
  void run(TWindowAction id) const;
  bool bound(TWindowAction id) const { return static_cast<bool>(handlers_[index(id)]); }
  // The plot window's QAction of a row: its menu entry (null for a key that the key handler
  // reads, for the panel's own keys, and before the row is bound).
  QAction* action(TWindowAction id) const { return plotActions_[index(id)]; }
  // The plot window's entries of one part of its menu, in the table's order.
  QList<QAction*> menuActions(TActionMenu menu) const;

 private:
  static constexpr std::size_t index(TWindowAction id) { return static_cast<std::size_t>(id); }

  QWidget& plotWindow_;
  QWidget& panelWindow_;
  std::array<std::function<void()>, kActionRows.size()> handlers_{};
  std::array<QAction*, kActionRows.size()> plotActions_{};
};

}  // namespace paramcurve
