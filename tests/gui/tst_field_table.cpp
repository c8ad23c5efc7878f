// The field table against everything that spells a field: for every row, the panel's control
// (object name, label, accessible name, initial text), the `render` option that "Copy as
// Command" writes and that `render` reads back into the same field and the same pixels, the
// usage text, the manual page and the bash completion.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "gui/control_panel_window.h"
#include "gui/desktop.h"
#include "gui/plot_view.h"
#include "gui_test_util.h"
#include "panel/fields.h"
#include "panel/render_command.h"
#include "plane/png.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

// A text for each field that draws, and draws something other than its initial text does.
// A row added to the table needs one here.
const std::map<std::string_view, const char*> kSampleTexts = {
    {"x", "2*sin(3*t)"},    {"y", "2*cos(2*t)"},    {"x-from", "-5"},       {"x-to", "3"},
    {"y-from", "-3"},       {"y-to", "5"},          {"t-from", "1"},        {"t-to", "4"},
    {"segments", "60"},     {"param-R", "1.5"},     {"param-R-from", "-2"}, {"param-R-to", "5"},
    {"param-S", "1.5"},     {"param-S-from", "-2"}, {"param-S-to", "5"},    {"param-Z", "1.5"},
    {"param-Z-from", "-2"}, {"param-Z-to", "5"},    {"param-K", "1.5"},     {"param-K-from", "-2"},
    {"param-K-to", "5"},    {"param-N", "1.5"},     {"param-N-from", "-2"}, {"param-N-to", "5"},
    {"param-X", "1.5"},     {"param-X-from", "-2"}, {"param-X-to", "5"},    {"param-Y", "1.5"},
    {"param-Y-from", "-2"}, {"param-Y-to", "5"},
};

std::string fileText(const char* path) {
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The lines of `text` from the one starting with `from` up to (not including) the next line
// starting with `to`.
std::string section(const std::string& text, std::string_view from, std::string_view to) {
  std::istringstream in(text);
  std::string line, out;
  bool inside = false;
  while (std::getline(in, line)) {
    if (inside && line.starts_with(to)) break;
    if (line.starts_with(from)) inside = true;
    if (inside) out += line + '\n';
  }
  return out;
}

// How the manual page writes an option: each "-" as "\-".
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// The option words of render in the bash completion ("--x=", "--no-axes", ...).
std::set<std::string> completionOptions() {
  const std::string script = fileText(PARAMCURVE_COMPLETION);
  const std::string render = section(script, "    render)", "      ;;");
  const std::size_t open = render.find('\''), close = render.rfind('\'');
  std::istringstream words(render.substr(open + 1, close - open - 1));
  std::set<std::string> options;
  for (std::string w; words >> w;) options.insert(w);
  return options;
}

// The options of the render synopsis in the manual page, spelled as roff() spells them.
std::set<std::string> manualSynopsisOptions() {
  const std::string synopsis = section(fileText(PARAMCURVE_MANUAL), ".B paramcurve render", ".br");
  std::set<std::string> options;
  std::istringstream in(synopsis);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("\\-\\-");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find_first_of("= ", at);
    if (end == std::string::npos) {
      options.insert(line.substr(at));
    } else {
      options.insert(line.substr(at, end - at + (line[end] == '=' ? 1 : 0)));
    }
  }
  return options;
}

// The table's options as the completion spells them (a flag in both its forms), and those of
// render's output, plot file, sound and animation.
std::set<std::string> tableOptions() {
  std::set<std::string> options{"--output=",  "--format=", "--plot=", "--sound=",
                                "--animate=", "--frames=", "--fps=",  "--loop="};
  for (const TFieldRow& row : kFieldRows) {
    options.insert("--" + optionName(row) + (isTextField(row) ? "=" : ""));
    if (!isTextField(row)) {
      options.insert("--" + std::string(row.name));
      options.insert("--no-" + std::string(row.name));
    }
  }
  return options;
}

// The words of a command line as a POSIX shell splits them.
std::vector<std::string> shellWords(const std::string& line) {
  const std::string script = "set -- " + line + "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done";
  FILE* pipe = popen(("sh -c " + ShellQuote(script)).c_str(), "r");
  std::vector<std::string> words;
  if (pipe == nullptr) return words;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string word(buffer);
    if (!word.empty() && word.back() == '\n') word.pop_back();
    words.push_back(word);
  }
  pclose(pipe);
  return words;
}

}  // namespace

class TestFieldTable : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void everyRowAgreesEverywhere_data();
  void everyRowAgreesEverywhere();
  void completionAndManualListNothingElse();
};

void TestFieldTable::everyRowAgreesEverywhere_data() {
  QTest::addColumn<int>("index");
  for (const TFieldRow& row : kFieldRows)
    QTest::newRow(std::string(row.name).c_str()) << static_cast<int>(row.field);
}

void TestFieldTable::everyRowAgreesEverywhere() {
  QFETCH(int, index);
  const TFieldRow& row = kFieldRows[static_cast<std::size_t>(index)];
  const QString objectName = QString::fromLatin1(row.objectName.data(), row.objectName.size());
  const QString label = QString::fromLatin1(row.label.data(), row.label.size());
  const std::string option = "--" + optionName(row);

  // The panel's control, by key and by object name, with its label, name and initial text.
  QWidget* control = isTextField(row) ? static_cast<QWidget*>(panel_->edit(row.field))
                                      : static_cast<QWidget*>(panel_->checkBox(row.field));
  QVERIFY(control != nullptr);
  QCOMPARE(panel_->findChild<QWidget*>(objectName), control);
  QCOMPARE(control->accessibleName(),
           QString::fromLatin1(row.accessibleName.data(), row.accessibleName.size()));
  const QString defaultText = QString::fromLatin1(row.defaultText.data(), row.defaultText.size());
  if (isTextField(row)) {
    QCOMPARE(panel_->edit(row.field)->text(), defaultText);
    QCOMPARE(FieldText(panel_->readFields(), row.field), std::string(row.defaultText));
    const auto* rowLabel = panel_->findChild<QLabel*>(
        QString::fromLatin1(row.labelObjectName.data(), row.labelObjectName.size()));
    QVERIFY(rowLabel != nullptr);
    QCOMPARE(rowLabel->text(), label);
  } else {
    QCOMPARE(panel_->checkBox(row.field)->isChecked(), flagDefault(row));
    QCOMPARE(panel_->checkBox(row.field)->text(), label);
  }

  // Another text (or the flag turned over), drawn: "Copy as Command" gives it as this row's
  // option, and render reads that line back into the same fields and the same pixels.
  std::string sample;
  if (isTextField(row)) {
    const auto found = kSampleTexts.find(row.name);
    QVERIFY2(found != kSampleTexts.end(), "the test has no sample text for this row");
    sample = found->second;
    typeInto(panel_->edit(row.field), QString::fromLatin1(sample.c_str()));
  } else {
    panel_->checkBox(row.field)->setChecked(!flagDefault(row));
  }
  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QGuiApplication::clipboard()->clear();
  panel_->explorer().copyAsCommand();
  const std::string line = QGuiApplication::clipboard()->text().toStdString();
  const std::string written = isTextField(row) ? option + "=" + ShellQuote(sample) : option;
  QVERIFY2(line.find(" " + written + " ") != std::string::npos, line.c_str());

  std::vector<std::string> words = shellWords(line);
  QVERIFY(words.size() > 2 && words[0] == "paramcurve");
  QTemporaryDir dir;
  const std::string png = dir.filePath(QStringLiteral("render.png")).toStdString();
  CliArgs args;
  for (std::string& word : words) {
    if (word.starts_with("--output=")) word = "--output=" + png;
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) {
      args.flags.push_back(word.substr(2));
    } else if (!word.starts_with("--output=")) {
      args.options.emplace_back(word.substr(2, eq - 2), word.substr(eq + 1));
    }
  }
  const TPanelTexts panelFields = panel_->readFields();
  const TPanelTexts renderFields = RenderFields(args);
  for (const TFieldRow& each : kFieldRows) {
    if (isTextField(each)) {
      QCOMPARE(FieldText(renderFields, each.field), FieldText(panelFields, each.field));
    } else {
      QCOMPARE(FieldFlag(renderFields, each.field), FieldFlag(panelFields, each.field));
    }
  }
  std::ostringstream out, err;
  QCOMPARE(runCli(std::vector<std::string>(words.begin() + 1, words.end()), out, err), 0);
  TPngContents contents;
  QCOMPARE(QString::fromStdString(ReadPng(png, contents)), QString());
  QVERIFY(contents.Pixels == surfaceBytes(panel_->plane()));

  // The usage text, the manual page's synopsis and its list of render's options, and the
  // bash completion name the option.
  std::ostringstream help, none;
  runCli({"--help"}, help, none);
  const std::string usage = isTextField(row) ? "[" + option + "=TEXT]" : "[" + option + "]";
  QVERIFY2(help.str().find(usage) != std::string::npos, usage.c_str());
  const std::string manual = fileText(PARAMCURVE_MANUAL);
  const std::string synopsis = section(manual, ".SH SYNOPSIS", ".SH DESCRIPTION");
  const std::string inSynopsis =
      isTextField(row) ? ".RB [ " + roff(option) + "=\\c\n" : ".RB [ " + roff(option) + " ]\n";
  QVERIFY2(synopsis.find(inSynopsis) != std::string::npos, inSynopsis.c_str());
  const std::string commands = section(manual, ".SH COMMANDS", ".SH EXIT STATUS");
  const std::string described = isTextField(row) ? roff(option) + "=" : ".B " + roff(option);
  QVERIFY2(commands.find(described) != std::string::npos, described.c_str());
  QVERIFY(completionOptions().contains(option + (isTextField(row) ? "=" : "")));
}

// The other way round: what the manual page's synopsis and the completion offer for render is
// the table's options and the two of the output, nothing more.
void TestFieldTable::completionAndManualListNothingElse() {
  QCOMPARE(completionOptions(), tableOptions());
  std::set<std::string> manual;
  for (const std::string& option : tableOptions()) manual.insert(roff(option));
  QCOMPARE(manualSynopsisOptions(), manual);
}

QTEST_MAIN(TestFieldTable)
#include "tst_field_table.moc"
