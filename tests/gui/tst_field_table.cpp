// The field table against everything that spells a field: for every row, the panel's control
// (object name, label, accessible name, initial text), the `render` option that "Copy as
// Command" writes and that `render` reads back into the same field and the same pixels, the
// usage text, the manual page and the bash completion.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/plot/plot_view.h"
#include "gui_test_util.h"
#include "manual_page.h"
#include "panel/fields.h"
#include "panel/render_command.h"
#include "panel/start_up.h"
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

// A curve's text: curve 1's sample for the same part, a colour other than the curve's own.
std::string sampleText(const TFieldRow& row) {
  if (curveOf(row.field) == 0) return kSampleTexts.at(row.name);
  const std::size_t curve = curveOf(row.field);
  const TCurvePart part = curvePartOf(row.field);
  if (part == TCurvePart::Colour) {
    return std::string(kCurveColours[curve % kCurveColours.size()].Name);
  }
  return kSampleTexts.at(fieldRow(curveField(1, part)).name);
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

// The words of the completion's loop over the later curves that `variable+=" ... "` adds, each
// with $k made every curve from 2 to kMaxCurves ("--x.2=", ..., "t-to.16:").
std::set<std::string> completionLaterWords(const std::string& variable) {
  const std::string script = fileText(PARAMCURVE_COMPLETION);
  const std::string start = variable + "+=\"";
  const std::size_t open = script.find(start);
  if (open == std::string::npos) return {};
  const std::size_t from = open + start.size(), close = script.find('"', from);
  std::istringstream words(script.substr(from, close - from));
  std::set<std::string> out;
  for (std::string w; words >> w;) {
    const std::size_t at = w.find("$k");
    for (std::size_t k = 2; k <= kMaxCurves; ++k)
      out.insert(w.substr(0, at) + std::to_string(k) + w.substr(at + 2));
  }
  return out;
}

// The names that the bash completion offers after --animate=, without their colons.
std::set<std::string> completionAnimationNames() {
  const std::string script = fileText(PARAMCURVE_COMPLETION);
  const std::string animate = section(script, "    --animate=*)", "      ;;");
  const std::size_t open = animate.find('\''), close = animate.find('\'', open + 1);
  std::istringstream words(animate.substr(open + 1, close - open - 1));
  std::set<std::string> names;
  for (std::string w; words >> w;) names.insert(w.ends_with(':') ? w.substr(0, w.size() - 1) : w);
  for (const std::string& w : completionLaterWords("animateLater"))
    names.insert(w.substr(0, w.size() - 1));
  return names;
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
// render's output, plot file, sound and animation; a later curve's options only when asked
// for, alone.
std::set<std::string> tableOptions(bool later = false) {
  std::set<std::string> options;
  if (!later) {
    options = {"--output=",  "--format=", "--plot=", "--sound=",
               "--animate=", "--frames=", "--fps=",  "--loop="};
  }
  for (const TFieldRow& row : kFieldRows) {
    if (isLaterCurveField(row.field) != later) continue;
    options.insert("--" + optionName(row) + (isTextField(row) ? "=" : ""));
    if (!isTextField(row)) {
      options.insert("--" + std::string(row.name));
      options.insert("--no-" + std::string(row.name));
    }
  }
  return options;
}

// A phrase of numberFieldNames()'s form taken apart: the names it lists ("param-K" among
// them), the letter that stands for a parameter's, and the letters it stands for.
struct TNamesPhrase {
  std::vector<std::string> names;
  // The later curves' names, ".K" standing for the curve's number.
  std::vector<std::string> later;
  char placeholder = '\0';
  std::vector<char> letters;
};

// The phrase's words for the later curves, after its parameters' letters.
constexpr std::string_view kLaterCurves = "; for curve K from 2 to 16, ";

TNamesPhrase takenApart(const std::string& whole) {
  TNamesPhrase parts;
  const std::size_t laterAt = whole.find(kLaterCurves);
  if (laterAt == std::string::npos) return parts;
  const std::string phrase = whole.substr(0, laterAt);
  const std::size_t with = phrase.rfind(" with ");
  const std::size_t oneOf = phrase.find(" one of ", with);
  if (with == std::string::npos || oneOf != with + 7) return parts;
  parts.placeholder = phrase[with + 6];
  std::istringstream letters(phrase.substr(oneOf + 8));
  for (std::string w; letters >> w;) parts.letters.push_back(w[0]);
  std::istringstream words(phrase.substr(0, with));
  for (std::string w; words >> w;) {
    if (w.ends_with(',')) w.pop_back();
    if (w != "or") parts.names.push_back(w);
  }
  std::istringstream later(whole.substr(laterAt + kLaterCurves.size()));
  for (std::string w; later >> w;) {
    if (w.ends_with(',')) w.pop_back();
    if (w != "or") parts.later.push_back(w);
  }
  return parts;
}

// The fields' names that the phrase lists, the placeholder taken by each of its letters.
std::set<std::string> namesListed(const TNamesPhrase& phrase) {
  std::set<std::string> names;
  for (const std::string& name : phrase.names) {
    const std::size_t at = name.find(phrase.placeholder);
    if (at == std::string::npos) {
      names.insert(name);
      continue;
    }
    for (const char letter : phrase.letters) {
      std::string each = name;
      each[at] = letter;
      names.insert(each);
    }
  }
  for (const std::string& name : phrase.later) {
    if (!name.ends_with(".K")) continue;
    for (std::size_t k = 2; k <= kMaxCurves; ++k)
      names.insert(name.substr(0, name.size() - 1) + std::to_string(k));
  }
  return names;
}

// Whether `word` stands in `text` as a word of its own, not as part of a longer name.
bool hasWord(const std::string& text, const std::string& word) {
  return standsAlone(text, word, "-");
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
  void curveRowsAgreeEverywhere_data();
  void curveRowsAgreeEverywhere();
  void completionAndManualListNothingElse();
  void numberFieldNamesEverywhere();
};

// The rows of the panel's own controls; a curve's colour and hidden flag and a later curve's
// texts, which the panel shows through the curve selected, follow in curveRowsAgreeEverywhere.
void TestFieldTable::everyRowAgreesEverywhere_data() {
  QTest::addColumn<int>("index");
  for (const TFieldRow& row : kPanelControlRows)
    QTest::newRow(std::string(row.name).c_str()) << static_cast<int>(row.field);
}

void TestFieldTable::everyRowAgreesEverywhere() {
  QFETCH(int, index);
  const TFieldRow& row = kFieldRows[static_cast<std::size_t>(index)];
  const QString objectName = QString::fromLatin1(row.objectName.data(), row.objectName.size());
  const QString label = QString::fromLatin1(row.label.data(), row.label.size());
  const std::string option = "--" + optionName(row);

  // A curve's field shows once the plot has that curve, and two at least for a colour or a
  // hidden flag, whose rows come with the second curve; a curve's text shows in the described
  // edit of its part while the curve is selected.
  const std::size_t curve = curveOf(row.field);
  const bool curveRow = curve > 1 || (curve == 1 && curvePartOf(row.field) > TCurvePart::Segments);
  if (curveRow) {
    while (CurveCount(panel_->readFields()) < std::max<std::size_t>(curve, 2)) panel_->addCurve();
    panel_->selectCurve(curve);
  }
  const bool colour = row.kind == TFieldKind::Colour;
  const bool ownEdit =
      !isLaterCurveField(row.field) || colour || curvePartOf(row.field) == TCurvePart::Hidden;

  // The panel's control, by key and by object name, with its label, name and initial text.
  QWidget* control = colour             ? static_cast<QWidget*>(panel_->colourBox(row.field))
                     : isTextField(row) ? static_cast<QWidget*>(panel_->edit(row.field))
                                        : static_cast<QWidget*>(panel_->checkBox(row.field));
  QVERIFY(control != nullptr);
  const TFieldRow& shownIn = ownEdit ? row : fieldRow(firstCurveField(row.field));
  QCOMPARE(panel_->findChild<QWidget*>(
               QString::fromLatin1(shownIn.objectName.data(), shownIn.objectName.size())),
           control);
  QCOMPARE(control->accessibleName(),
           QString::fromLatin1(row.accessibleName.data(), row.accessibleName.size()));
  const QString defaultText = QString::fromLatin1(row.defaultText.data(), row.defaultText.size());
  if (colour) {
    QCOMPARE(panel_->colourBox(row.field)->currentText(), defaultText);
    QCOMPARE(FieldText(panel_->readFields(), row.field), std::string(row.defaultText));
  } else if (isTextField(row)) {
    QCOMPARE(panel_->edit(row.field)->text(), defaultText);
    QCOMPARE(FieldText(panel_->readFields(), row.field), std::string(row.defaultText));
    const auto* rowLabel = panel_->findChild<QLabel*>(
        QString::fromLatin1(row.labelObjectName.data(), row.labelObjectName.size()));
    QVERIFY(rowLabel != nullptr);
    QCOMPARE(rowLabel->text(), label);
  } else {
    QCOMPARE(panel_->checkBox(row.field)->isChecked(), flagDefault(row));
    // A curve's hidden box stands under its column's caption.
    const QString caption = curveRow
                                ? panel_
                                      ->findChild<QLabel*>(QString::fromLatin1(
                                          row.labelObjectName.data(), row.labelObjectName.size()))
                                      ->text()
                                : panel_->checkBox(row.field)->text();
    QCOMPARE(caption, label);
  }

  // Another text (or the flag turned over), drawn: "Copy as Command" gives it as this row's
  // option, and render reads that line back into the same fields and the same pixels.
  std::string sample;
  if (colour) {
    sample = sampleText(row);
    QComboBox* box = panel_->colourBox(row.field);
    box->setCurrentText(QString::fromLatin1(sample.c_str()));
  } else if (isTextField(row)) {
    const auto found = kSampleTexts.find(fieldRow(firstCurveField(row.field)).name);
    QVERIFY2(found != kSampleTexts.end(), "the test has no sample text for this row");
    sample = sampleText(row);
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

void TestFieldTable::curveRowsAgreeEverywhere_data() {
  QTest::addColumn<int>("index");
  for (const TFieldRow& row : kFieldRows) {
    if (curveOf(row.field) != 0 && row.field >= TPanelField::Colour1)
      QTest::newRow(std::string(row.name).c_str()) << static_cast<int>(row.field);
  }
}

// A curve row set away from its default in a plot that has its curve: "Copy as Command" gives
// it as the row's option, render reads the line back into the same texts and draws the same
// pixels, and the usage text, the manual page and the completion name it (a later curve's as
// curve 1's name followed by ".K").
void TestFieldTable::curveRowsAgreeEverywhere() {
  QFETCH(int, index);
  const TFieldRow& row = kFieldRows[static_cast<std::size_t>(index)];
  const std::size_t curve = curveOf(row.field);
  const TFieldRow& first = fieldRow(firstCurveField(row.field));
  const std::string option = "--" + optionName(row);

  TPanelTexts fields;
  fields.Curves.Count = curve;
  std::string sample;
  switch (row.kind) {
    case TFieldKind::Colour:
      sample = row.defaultText == "olive" ? "black" : "olive";
      break;
    case TFieldKind::Flag:
      break;
    default: {
      const auto found = kSampleTexts.find(first.name);
      QVERIFY2(found != kSampleTexts.end(), "the test has no sample text for this row");
      sample = found->second;
    }
  }
  if (isTextField(row)) {
    FieldText(fields, row.field) = sample;
  } else {
    FieldFlag(fields, row.field) = !flagDefault(row);
  }
  QTemporaryDir dir;
  const std::string png = dir.filePath(QStringLiteral("render.png")).toStdString();
  const std::string line = RenderCommand(fields, png);
  const std::string written = isTextField(row) ? option + "=" + ShellQuote(sample) : option;
  QVERIFY2(line.find(" " + written + " ") != std::string::npos, line.c_str());
  std::vector<std::string> words = shellWords(line);
  QVERIFY(words.size() > 2 && words[0] == "paramcurve");
  CliArgs args;
  for (const std::string& word : words) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos) {
      if (word.starts_with("--")) args.flags.push_back(word.substr(2));
    } else if (!word.starts_with("--output=")) {
      args.options.emplace_back(word.substr(2, eq - 2), word.substr(eq + 1));
    }
  }
  QVERIFY(RenderFields(args) == fields);
  std::ostringstream out, err;
  QCOMPARE(runCli(std::vector<std::string>(words.begin() + 1, words.end()), out, err), 0);
  TPngContents contents;
  QCOMPARE(QString::fromStdString(ReadPng(png, contents)), QString());
  TFreshDraw drawn = DrawFresh(fields);
  QVERIFY(contents.Pixels == surfaceBytes(*drawn.Plane));

  std::ostringstream help, none;
  runCli({"--help"}, help, none);
  const std::string manual = fileText(PARAMCURVE_MANUAL);
  const std::string synopsis = section(manual, ".SH SYNOPSIS", ".SH DESCRIPTION");
  const std::string commands = section(manual, ".SH COMMANDS", ".SH EXIT STATUS");
  if (isLaterCurveField(row.field)) {
    const bool hidden = curvePartOf(row.field) == TCurvePart::Hidden;
    const std::string usage = hidden ? "[--hidden.K]" : "[--NAME.K=TEXT]";
    QVERIFY2(help.str().find(usage) != std::string::npos, usage.c_str());
    const std::string inSynopsis =
        hidden ? ".RB [ \\-\\-hidden.\\c\n.IR K ]\n" : ".RB [ \\-\\-\\c\n.IB NAME . K\\c\n";
    QVERIFY2(synopsis.find(inSynopsis) != std::string::npos, inSynopsis.c_str());
    const std::string described = roff("--" + optionName(first) + ".");
    QVERIFY2(commands.find(described) != std::string::npos, described.c_str());
    QVERIFY(completionLaterWords("later").contains(option + (isTextField(row) ? "=" : "")));
  } else {
    const std::string usage = isTextField(row) ? "[" + option + "=TEXT]" : "[" + option + "]";
    QVERIFY2(help.str().find(usage) != std::string::npos, usage.c_str());
    const std::string inSynopsis =
        isTextField(row) ? ".RB [ " + roff(option) + "=\\c\n" : ".RB [ " + roff(option) + " ]\n";
    QVERIFY2(synopsis.find(inSynopsis) != std::string::npos, inSynopsis.c_str());
    const std::string described = isTextField(row) ? roff(option) + "=" : ".B " + roff(option);
    QVERIFY2(commands.find(described) != std::string::npos, described.c_str());
    QVERIFY(completionOptions().contains(option + (isTextField(row) ? "=" : "")));
  }
}

// The other way round: what the manual page's synopsis and the completion offer for render is
// the table's options and the two of the output, nothing more.
void TestFieldTable::completionAndManualListNothingElse() {
  QCOMPARE(completionOptions(), tableOptions());
  QCOMPARE(completionLaterWords("later"), tableOptions(true));
  // The later curves' options stand in the synopsis once, as --NAME.K=TEXT and --hidden.K.
  std::set<std::string> manual{"\\-\\-\\c", "\\-\\-hidden.\\c"};
  for (const std::string& option : tableOptions()) manual.insert(roff(option));
  QCOMPARE(manualSynopsisOptions(), manual);
}

// The names an animation takes, in the one phrase that the usage text, the refusal of another
// name and the manual page give, and as the completion offers them; the plot files' names in
// the manual page.
void TestFieldTable::numberFieldNamesEverywhere() {
  std::set<std::string> numberFields;
  for (const TFieldRow& row : kFieldRows) {
    if (row.kind == TFieldKind::Number) numberFields.insert(std::string(row.name));
  }
  const std::string names = numberFieldNames();
  const TNamesPhrase phrase = takenApart(names);
  QVERIFY2(namesListed(phrase) == numberFields, names.c_str());

  std::ostringstream help, none;
  runCli({"--help"}, help, none);
  std::string usage = help.str();
  std::replace(usage.begin(), usage.end(), '\n', ' ');
  QVERIFY2(usage.find("NAME is " + names + ".") != std::string::npos, help.str().c_str());
  std::ostringstream out, err;
  QCOMPARE(runCli({"render", "--animate=x:1:2", "--frames=2", "--output=-"}, out, err), kExitUsage);
  QVERIFY2(err.str().find("not 'x': " + names + " (") != std::string::npos, err.str().c_str());
  QVERIFY(completionAnimationNames() == numberFields);

  const std::string manual = fileText(PARAMCURVE_MANUAL);
  const std::string animate = shownText(section(section(manual, ".SH COMMANDS", ".SH EXIT STATUS"),
                                                ".BI \\-\\-animate= NAME", ".TP"));
  QVERIFY2(animate.find("the number field NAME (" + names + ")") != std::string::npos,
           animate.c_str());

  // Every key of a plot file, the parameters' as the same phrase gives them.
  const std::string plotFiles = shownText(
      section(section(manual, ".SH PLOT FILES", ".SH EXAMPLES"), "The names are", "They may"));
  // A later curve's keys as curve 1's followed by ".K".
  std::set<std::string> keys;
  for (const TFieldRow& row : kFieldRows) {
    if (isLaterCurveField(row.field)) {
      keys.insert(std::string(fieldRow(firstCurveField(row.field)).name) + ".K");
    } else if (!isParameterField(row.field)) {
      keys.emplace(row.name);
    }
  }
  for (const std::string& name : phrase.names) {
    if (name.find(phrase.placeholder) != std::string::npos) keys.insert(name);
  }
  for (const std::string& key : keys) QVERIFY2(hasWord(plotFiles, key), key.c_str());
  const std::size_t with = names.rfind(" with ");
  QVERIFY2(plotFiles.find(names.substr(with, names.find(';') - with)) != std::string::npos,
           plotFiles.c_str());
}

QTEST_MAIN(TestFieldTable)
#include "tst_field_table.moc"
