// The manual page against the table of the windows' actions, as the field table's test holds
// it to the options: every entry of the context menu with its key and no other entry, every
// other key of the table named where the windows are described, and no key named there that
// the table does not bind.
#include <QStringList>
#include <QTest>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "gui/shared/window_actions.h"
#include "manual_page.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

// How the manual page names a key that Qt's portable text spells short.
std::string manualKey(std::string_view key) {
  if (key == "Esc") return "Escape";
  if (key == "PgUp") return "Page Up";
  if (key == "PgDown") return "Page Down";
  return std::string(key);
}

const std::string& manual() {
  static const std::string text = fileText(PARAMCURVE_MANUAL);
  return text;
}

// What the manual page shows of the two windows: the panel, the plot window and its menu.
std::string windowsText() {
  return shownText(section(manual(), ".SH THE CONTROL PANEL", ".SH COMMANDS"));
}

QStringList sorted(const std::set<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

// Whether `key` stands in `text` as a key of its own: "Z" is not found in "Ctrl+Z", nor "F1" in
// "F10".
bool namesKey(const std::string& text, const std::string& key) {
  return standsAlone(text, key, "+");
}

}  // namespace

class TestManualKeys : public QObject {
  Q_OBJECT

 private slots:
  void contextMenuEntriesWithTheirKeys();
  void everyOtherKeyIsNamed_data();
  void everyOtherKeyIsNamed();
  void noKeyTheTableLacks();
};

// The tags of the manual's context menu ("Save Image... (Ctrl+E)", two entries in one tag parted
// by ", ") are the table's entries and keys.
void TestManualKeys::contextMenuEntriesWithTheirKeys() {
  std::set<std::string> table;
  for (const TActionRow& row : kActionRows) {
    if (row.menu == TActionMenu::None) continue;
    std::string entry(row.menuText);
    if (!row.key.empty()) entry += " (" + manualKey(row.key) + ")";
    if (!row.otherKey.empty()) entry += " (" + manualKey(row.otherKey) + ")";
    table.insert(entry);
  }
  std::set<std::string> manualEntries;
  std::istringstream menu(section(manual(), ".SS Context menu", ".SS Errors"));
  bool tag = false;
  for (std::string line; std::getline(menu, line);) {
    if (tag) {
      const std::string shown = shownText(line);
      for (std::size_t start = 0; start < shown.size();) {
        const std::size_t comma = shown.find(", ", start);
        manualEntries.insert(shown.substr(start, comma - start));
        start = comma == std::string::npos ? shown.size() : comma + 2;
      }
    }
    tag = line == ".TP";
  }
  QCOMPARE(sorted(manualEntries), sorted(table));
}

// A key without a menu entry is named where the windows are described, in the manual's spelling.
void TestManualKeys::everyOtherKeyIsNamed_data() {
  QTest::addColumn<QString>("key");
  for (const TActionRow& row : kActionRows) {
    if (row.menu != TActionMenu::None) continue;
    for (const std::string_view key : {row.key, row.otherKey}) {
      if (key.empty()) continue;
      QTest::newRow((std::string(row.name) + " " + std::string(key)).c_str())
          << QString::fromStdString(manualKey(key));
    }
  }
}

void TestManualKeys::everyOtherKeyIsNamed() {
  QFETCH(QString, key);
  QVERIFY(namesKey(windowsText(), key.toStdString()));
}

// Every combination with a modifier, and every function key, that the manual names is a key of
// the table: none is left behind when the table's key changes.
void TestManualKeys::noKeyTheTableLacks() {
  std::set<std::string> table;
  for (const TActionRow& row : kActionRows) {
    for (const std::string_view key : {row.key, row.otherKey}) {
      if (!key.empty()) table.insert(manualKey(key));
    }
  }
  const std::string text = windowsText();
  const std::regex named(R"(\b(?:(?:Ctrl|Shift|Alt|Meta)\+)+[A-Za-z0-9]+\b|\bF[0-9]{1,2}\b)");
  std::set<std::string> keys;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
       it != std::sregex_iterator(); ++it)
    keys.insert(it->str());
  QVERIFY(!keys.empty());
  std::set<std::string> unbound;
  for (const std::string& key : keys) {
    if (!table.contains(key)) unbound.insert(key);
  }
  QCOMPARE(sorted(unbound), QStringList());
}

QTEST_GUILESS_MAIN(TestManualKeys)
#include "tst_manual_keys.moc"
