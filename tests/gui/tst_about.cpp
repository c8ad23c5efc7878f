// The About box names the program, its version and its licence.
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "gui/app/about.h"

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void textNamesVersionAndLicence() {
    const QString text = paramcurve::aboutText();
    // The text must begin with the program name, then the version from the build's
    // PARAMCURVE_EXPECTED_VERSION macro, and then a line break.
    QVERIFY(text.startsWith(QStringLiteral("paramcurve " PARAMCURVE_EXPECTED_VERSION "\n")));
    QVERIFY(text.contains(QStringLiteral("MIT licence")));
  }

  void boxShowsTheTextAndCloses() {
    QString title;
    QString shown;
    // The zero-delay timer fires only once an event loop runs, so it is queued before the call
    // below; it finds the open modal box, records its title and text, and accepts it so the call
    // can return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      shown = box->text();
      box->accept();
    });
    QWidget parent;
    paramcurve::showAboutBox(&parent);
    QCOMPARE(title, QStringLiteral("About paramcurve"));
    QCOMPARE(shown, paramcurve::aboutText());
  }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
