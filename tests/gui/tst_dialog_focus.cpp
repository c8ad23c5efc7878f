// Where the focus is once a dialog of the windows has closed: where it was before the dialog
// opened, whether the dialog was answered or cancelled, and from either window; after the Draw
// command's error box, in the field that failed. The real dialogs, answered with keys.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/play/animation.h"
#include "gui/plot/plot_speech.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/reporter.h"
#include "gui_test_util.h"

namespace paramcurve::test {

class TestDialogFocus : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    panel_ = startDesktop(reporter_);
    QVERIFY(dir_.isValid());
  }
  void cleanup() { panel_.reset(); }
  void focusReturnsWhereItWas();

 private:
  QWidget* picture() { return &panel_->speech().picture(); }
  QWidget* field(TPanelField f) { return panel_->edit(f); }
  QWidget* button(const char* name) { return control(panel_.get(), name); }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  MessageBoxReporter reporter_;
  std::unique_ptr<TControlPanelWindow> panel_;
  QTemporaryDir dir_;
};

namespace {

// The focus on a control, its window active, as the user left it.
bool focusOn(QWidget* w) {
  w->window()->raise();
  w->window()->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
}

// Answers the next modal dialog with keys, typed into what has the focus in it: a text (a
// file's name), then one key.
void answerNextDialog(const QString& typed, Qt::Key key) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, typed, key] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->deleteLater();
    poll->stop();
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    if (!typed.isEmpty()) {
      QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(target, typed);
    }
    QTest::keyClick(target, key);
  });
  poll->start();
}

QString nameOf(const QWidget* w) {
  if (w == nullptr) return QStringLiteral("(nothing)");
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                   : w->objectName();
}

}  // namespace

void TestDialogFocus::focusReturnsWhereItWas() {
  QFile file(path("saved.pcurve"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("paramcurve-plot 1\nx = \"2*sin(2*t)\"\n");
  file.close();
  const auto plotAction = [this](const char* name) {
    return panel_->draw2DWindow().findChild<QAction*>(QString::fromLatin1(name));
  };
  const auto keyTo = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [key, modifiers] { QTest::keyClick(QApplication::focusWidget(), key, modifiers); };
  };

  struct Case {
    const char* name;
    std::function<QWidget*()> start;
    std::function<void()> prepare;  // before the focus is put on `start`
    std::function<void()> open;
    QString typed;
    Qt::Key answer;
    std::function<QWidget*()> after;
  };
  const auto none = [] {};
  const std::vector<Case> cases = {
      // Nothing open yet: Save asks for a name, as Save As does.
      {"save",
       [&] { return field(TPanelField::EditY1); },
       none,
       keyTo(Qt::Key_S, Qt::ControlModifier),
       {},
       Qt::Key_Escape,
       [&] { return field(TPanelField::EditY1); }},
      {"open, a name typed", [&] { return field(TPanelField::EditX1); }, none,
       keyTo(Qt::Key_O, Qt::ControlModifier), path("saved.pcurve"), Qt::Key_Return,
       [&] { return field(TPanelField::EditX1); }},
      {"open, cancelled in the plot window",
       [&] { return picture(); },
       none,
       keyTo(Qt::Key_O, Qt::ControlModifier),
       {},
       Qt::Key_Escape,
       [&] { return picture(); }},
      {"save as, begun in the panel", [&] { return field(TPanelField::EditX2); }, none,
       keyTo(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier), path("as.pcurve"), Qt::Key_Return,
       [&] { return field(TPanelField::EditX2); }},
      {"save as, cancelled",
       [&] { return field(TPanelField::EditSeg); },
       none,
       keyTo(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier),
       {},
       Qt::Key_Escape,
       [&] { return field(TPanelField::EditSeg); }},
      {"animate",
       [&] { return picture(); },
       none,
       [&] { plotAction("animate")->trigger(); },
       {},
       Qt::Key_Return,
       [&] { return picture(); }},
      {"animate, begun in the panel",
       [&] { return button("Button1"); },
       none,
       [&] { plotAction("animate")->trigger(); },
       {},
       Qt::Key_Escape,
       [&] { return button("Button1"); }},
      {"unsaved changes, cancelled",
       [&] { return button("Button2"); },
       [&] {
         panel_->plotFiles().open(path("saved.pcurve"));
         typeInto(panel_->edit(TPanelField::EditSeg), QStringLiteral("40"));
       },
       keyTo(Qt::Key_Space),
       {},
       Qt::Key_Escape,
       [&] { return button("Button2"); }},
      {"about",
       [&] { return picture(); },
       none,
       [&] { plotAction("about")->trigger(); },
       {},
       Qt::Key_Return,
       [&] { return picture(); }},
      // The one exception: the field that failed takes the focus, to be mended.
      {"the Draw command's error box",
       [&] { return button("Button1"); },
       [&] { typeInto(panel_->edit(TPanelField::EditEq2), QStringLiteral("3*cos(")); },
       keyTo(Qt::Key_Space),
       {},
       Qt::Key_Return,
       [&] { return field(TPanelField::EditEq2); }},
  };
  for (const Case& c : cases) {
    c.prepare();
    QVERIFY2(focusOn(c.start()), c.name);
    answerNextDialog(c.typed, c.answer);
    closeModalBoxLater(this);
    c.open();
    QWidget* expected = c.after();
    const bool there =
        QTest::qWaitFor([expected] { return QApplication::focusWidget() == expected; }, 3000);
    QVERIFY2(there, qPrintable(QStringLiteral("%1: the focus is on %2, not on %3")
                                   .arg(QLatin1String(c.name), nameOf(QApplication::focusWidget()),
                                        nameOf(expected))));
    // It stays there once the window manager's and the dialog's last events are handled.
    QTest::qWait(300);
    QVERIFY2(QApplication::focusWidget() == expected, c.name);
    qInfo("%s: the focus is on %s", c.name, qPrintable(nameOf(expected)));
    panel_->animator().stop();
  }
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestDialogFocus)
#include "tst_dialog_focus.moc"
