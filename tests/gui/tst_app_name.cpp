// The desktop program runs from its own file, but `paramcurve` starts it with the command's file
// as argv[0]: the application's name, the window class and the fault report's title then all
// follow argv[0], not the file that actually runs.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "gui/shared/reporter.h"

using namespace paramcurve;

class TestAppName : public QObject {
  Q_OBJECT

 private slots:
  void namesFollowArgv0() {
    QVERIFY(!QCoreApplication::applicationFilePath().endsWith(QStringLiteral("/paramcurve")));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("paramcurve"));
    QCOMPARE(applicationTitle(), QStringLiteral("paramcurve"));
    QCOMPARE(makeFaultBox(QStringLiteral("Floating point overflow."))->windowTitle(),
             QStringLiteral("paramcurve"));
  }
};

int main(int, char**) {
  // As the launcher passes it: the installed command's own file, and no other argument.
  char argv0[] = "/opt/example/bin/paramcurve";
  char* argv[] = {argv0, nullptr};
  int argc = 1;
  QApplication app(argc, argv);
  TestAppName test;
  return QTest::qExec(&test);
}

#include "tst_app_name.moc"
