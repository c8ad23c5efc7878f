// The README against what it describes: its table of keys is the action table written out, row
// for row, and every relative link and image in it names a file of the checkout, so that a key
// added to the windows or a screenshot renamed cannot leave the first page a newcomer reads stale.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <string_view>

#include "gui/shared/window_actions.h"

using namespace paramcurve;

namespace {

QString readmeText() {
  QFile file(QStringLiteral(PARAMCURVE_README));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Where a row holds, as the table's second column says it.
QString whereText(const TActionRow& row) {
  QString where = row.windows == (kPlotWindow | kPanelWindow) ? QStringLiteral("both windows")
                  : row.windows == kPanelWindow               ? QStringLiteral("control panel")
                                                              : QStringLiteral("plot window");
  if (row.modes == kTracingMode) where += QStringLiteral(", while tracing");
  if (row.modes == kNormalMode) where += QStringLiteral(", not tracing");
  return where;
}

// The README's line for a row: its keys, where they hold, what they do, its menu entry.
QString tableLine(const TActionRow& row) {
  QString keys;
  for (const std::string_view key : {row.key, row.otherKey}) {
    if (key.empty()) continue;
    if (!keys.isEmpty()) keys += QStringLiteral(" or ");
    keys += QLatin1Char('`') + text(key) + QLatin1Char('`');
  }
  return QStringLiteral("| %1 | %2 | %3 | %4 |")
      .arg(keys, whereText(row), text(row.accessibleName), text(row.menuText));
}

// The lines of the table under the "Keys" heading, below its header and rule.
QStringList readmeTableLines(const QString& readme) {
  QStringList lines;
  bool inKeys = false;
  for (const QString& line : readme.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#'))) inKeys = line == QStringLiteral("### Keys");
    if (inKeys && line.startsWith(QLatin1Char('|'))) lines << line;
  }
  return lines.mid(2);
}

}  // namespace

class TestReadme : public QObject {
  Q_OBJECT

 private slots:
  void keysTableIsTheActionTable();
  void relativeLinksResolve();
};

void TestReadme::keysTableIsTheActionTable() {
  QStringList expected;
  for (const TActionRow& row : kActionRows) expected << tableLine(row);
  const QStringList actual = readmeTableLines(readmeText());
  if (actual != expected) {
    qWarning().noquote() << "The README's table of keys should read:\n"
                         << "| Keys | Where | What | Context menu |\n|---|---|---|---|\n" +
                                expected.join(QLatin1Char('\n'));
  }
  QCOMPARE(actual, expected);
}

// Links ](target) and images src="target" that lead to a file of the checkout, not to a page
// on the web or an anchor of the README itself.
void TestReadme::relativeLinksResolve() {
  const QString readme = readmeText();
  QVERIFY(!readme.isEmpty());
  static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)|src=\"([^\"]+)\""));
  int checked = 0;
  for (auto it = link.globalMatch(readme); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    QString target = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    if (target.startsWith(QLatin1Char('#')) || target.contains(QStringLiteral("://"))) continue;
    target = target.section(QLatin1Char('#'), 0, 0);
    const QString path = QStringLiteral(PARAMCURVE_SOURCE_DIR "/") + target;
    QVERIFY2(QFileInfo::exists(path), qPrintable(QStringLiteral("dead link: ") + target));
    ++checked;
  }
  // The screenshots are linked: a pattern that found none would pass on any README.
  QVERIFY(checked >= 8);
}

QTEST_APPLESS_MAIN(TestReadme)
#include "tst_readme.moc"
