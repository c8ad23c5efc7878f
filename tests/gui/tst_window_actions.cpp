// The table of the windows' actions: no key bound twice in one window and mode, keys in Qt's own
// spelling, the windows wired from it and from nothing else, and F6 between the two windows (a
// hidden panel comes back).
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <map>
#include <set>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/window_actions.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestWindowActions : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() {
    startPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&plot()));
  }
  void cleanup() { closePanel(); }

  void aKeyBoundTwiceIsFound_data();
  void aKeyBoundTwiceIsFound();
  void keysAreWrittenAsQtWritesThem();
  void windowsBindTheTablesKeysOnceAndNoOthers();
  void contextMenuFollowsTheTable();
  void f6GoesToTheOtherWindowAndBringsBackAHiddenPanel();

 private:
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  static void activate(QWidget& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
};

// The table itself has no clash (the compiler holds that too); a row added with a key that an
// action of the same window and mode has is found, whichever of its two keys it uses.
void TestWindowActions::aKeyBoundTwiceIsFound_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("windows");
  QTest::addColumn<int>("modes");
  QTest::addColumn<int>("clashesWith");  // the row it clashes with, or -1
  const auto index = [](TWindowAction a) { return static_cast<int>(a); };
  QTest::newRow("Ctrl+E again in the plot window")
      << "Ctrl+E" << int(kPlotWindow) << int(kEveryMode) << index(TWindowAction::SaveImage);
  QTest::newRow("= as a key of its own")
      << "=" << int(kPlotWindow) << int(kNormalMode) << index(TWindowAction::ZoomIn);
  QTest::newRow("Left while tracing, in both windows")
      << "Left" << int(kPlotWindow | kPanelWindow) << int(kTracingMode)
      << index(TWindowAction::TracePrevious);
  QTest::newRow("Ctrl+S in the panel")
      << "Ctrl+S" << int(kPanelWindow) << int(kNormalMode) << index(TWindowAction::SavePlot);
  QTest::newRow("F6 in a third window") << "F6" << 4 << int(kEveryMode) << -1;
  QTest::newRow("PgUp, which only tracing takes")
      << "PgUp" << int(kPlotWindow) << int(kNormalMode) << -1;
  QTest::newRow("Ctrl+C in the panel") << "Ctrl+C" << int(kPanelWindow) << int(kEveryMode) << -1;
}

void TestWindowActions::aKeyBoundTwiceIsFound() {
  QFETCH(QString, key);
  QFETCH(int, windows);
  QFETCH(int, modes);
  QFETCH(int, clashesWith);
  QVERIFY(!firstKeyClash(kActionRows));

  const std::string text = key.toStdString();
  std::vector<TActionRow> rows(kActionRows.begin(), kActionRows.end());
  rows.push_back({TWindowAction::Stop, "added", text, "", TActionMenu::None, "", "added",
                  static_cast<std::uint8_t>(windows), static_cast<std::uint8_t>(modes)});
  const auto clash = firstKeyClash(rows);
  if (clashesWith < 0) {
    QVERIFY(!clash);
  } else {
    QVERIFY(clash.has_value());
    QCOMPARE(clash->first, static_cast<std::size_t>(clashesWith));
    QCOMPARE(clash->second, kActionRows.size());
  }
  // The same key given as a row's second key clashes alike.
  rows.back().key = "F12";
  rows.back().otherKey = text;
  QCOMPARE(firstKeyClash(rows).has_value(), clashesWith >= 0);
}

// The clash check compares texts: each must be the one Qt writes for its key, one key each.
void TestWindowActions::keysAreWrittenAsQtWritesThem() {
  for (const TActionRow& row : kActionRows) {
    for (const std::string_view key : {row.key, row.otherKey}) {
      if (key.empty()) continue;
      const QString text = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
      const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
      QCOMPARE(sequence.count(), 1);
      QVERIFY2(sequence[0].key() != Qt::Key_unknown, qPrintable(text));
      QCOMPARE(sequence.toString(QKeySequence::PortableText), text);
    }
  }
}

// Every key that a window answers in a mode (its actions' shortcuts, and the plot window's key
// handler in that mode) is a key of a wired row of the table for that window and mode, and each
// is answered once.
void TestWindowActions::windowsBindTheTablesKeysOnceAndNoOthers() {
  for (QWidget* window : {static_cast<QWidget*>(&plot()), static_cast<QWidget*>(panel_.get())}) {
    const std::uint8_t which = window == &plot() ? kPlotWindow : kPanelWindow;
    for (const TActionMode mode : {kNormalMode, kTracingMode}) {
      std::map<QKeySequence, int> bound;
      for (const QAction* action : window->actions()) {
        for (const QKeySequence& key : action->shortcuts()) ++bound[key];
      }
      std::set<QKeySequence> expected;
      for (const TActionRow& row : kActionRows) {
        if ((row.windows & which) == 0) continue;
        const bool handled = which == kPlotWindow && row.menu == TActionMenu::None;
        // A shortcut answers in every mode; the key handler only in the row's.
        if (handled && (row.modes & mode) == 0) continue;
        for (const QKeySequence& key : actionKeys(row)) {
          expected.insert(key);
          if (handled) {
            QCOMPARE(plotKeyAction(mode, key[0]), std::optional(row.action));
            ++bound[key];
          }
        }
      }
      for (const auto& [key, count] : bound) {
        QVERIFY2(count == 1, qPrintable(key.toString() + QStringLiteral(" is bound twice")));
        QVERIFY2(expected.contains(key),
                 qPrintable(key.toString() + QStringLiteral(" is bound outside the table")));
      }
      QCOMPARE(bound.size(), expected.size());
    }
  }
}

void TestWindowActions::contextMenuFollowsTheTable() {
  QStringList expected;
  for (const TActionMenu group : {TActionMenu::Picture, TActionMenu::File, TActionMenu::Windows}) {
    if (group != TActionMenu::Picture) expected << QStringLiteral("separator");
    for (const TActionRow& row : kActionRows) {
      if (row.menu != group) continue;
      expected << QString::fromLatin1(row.menuText.data(), row.menuText.size()) + "|" +
                      QString::fromLatin1(row.key.data(), row.key.size()) + "|" +
                      QString::fromLatin1(row.name.data(), row.name.size());
    }
  }
  QStringList entries;
  for (const QAction* a : panel_->explorer().contextMenu().actions()) {
    entries << (a->isSeparator()
                    ? QStringLiteral("separator")
                    : a->text() + "|" + a->shortcut().toString() + "|" + a->objectName());
  }
  QCOMPARE(entries, expected);
}

// F6 in the plot window, or "Show Control Panel", shows a panel that its close button hid,
// raises it and gives it the focus; F6 in the panel goes back to the plot window.
void TestWindowActions::f6GoesToTheOtherWindowAndBringsBackAHiddenPanel() {
  panel_->close();
  QVERIFY(!panel_->isVisible());
  QVERIFY(plot().isVisible());
  activate(plot());
  QTest::keyClick(&plot(), Qt::Key_F6);
  QVERIFY(panel_->isVisible());
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));

  QTest::keyClick(panel_.get(), Qt::Key_F6);
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QVERIFY(panel_->isVisible());

  panel_->close();
  activate(plot());
  QAction* show = nullptr;
  for (QAction* a : panel_->explorer().contextMenu().actions())
    if (a->objectName() == QLatin1String("show-panel")) show = a;
  QVERIFY(show != nullptr);
  QCOMPARE(show->text(), QStringLiteral("Show Control Panel"));
  show->trigger();
  QVERIFY(panel_->isVisible());
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

QTEST_MAIN(TestWindowActions)
#include "tst_window_actions.moc"
