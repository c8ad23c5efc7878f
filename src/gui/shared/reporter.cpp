#include "gui/shared/reporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "engine/diagnose.h"
#include "gui/shared/focus_return.h"

namespace paramcurve {

namespace {

std::unique_ptr<QMessageBox> makeBox(const QString& title, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, text, QMessageBox::Ok);
  // The texts are the engine's and the platform's own; they are never read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  // A plain "OK", without the icon that some styles put on dialog buttons.
  box->button(QMessageBox::Ok)->setIcon(QIcon());
  // While a box is open, neither window takes input.
  box->setWindowModality(Qt::ApplicationModal);
  // After the Draw command's box the field that failed takes the focus, not the control that
  // had it.
  leaveFocusToCaller(box.get());
  return box;
}

}  // namespace

void MessageBoxReporter::showError(const QString& text) {
  makeErrorBox(text)->exec();
}

void MessageBoxReporter::showFault(const QString& text) {
  makeFaultBox(text)->exec();
}

QString applicationTitle() {
  // The program file is the one the user started: `paramcurve` passes its own file as argv[0]
  // to the desktop program that it is replaced with, whose own file has another name.
  const QStringList arguments = QCoreApplication::arguments();
  const QString file =
      arguments.isEmpty() ? QCoreApplication::applicationFilePath() : arguments.first();
  return QFileInfo(file).completeBaseName();
}

QString faultReportText(std::string_view faultText) {
  QString text = QString::fromUtf8(faultText.data(), static_cast<qsizetype>(faultText.size()));
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  return text;
}

std::unique_ptr<QMessageBox> makeErrorBox(const QString& text) {
  auto box = makeBox(QStringLiteral("Error"), text);
  describeInEnglish(*box, text);
  return box;
}

std::unique_ptr<QMessageBox> makeFaultBox(const QString& text) {
  auto box = makeBox(applicationTitle(), text);
  describeInEnglish(*box, text);
  return box;
}

void describeInEnglish(QMessageBox& box, const QString& text) {
  // The fault report ends its text with a full stop that the message itself does not have.
  QString message = text;
  if (message.endsWith(QLatin1Char('.'))) message.chop(1);
  const QByteArray bytes = message.toUtf8();
  std::string_view meaning = MessageMeaning(std::string_view(bytes.data(), bytes.size()));
  if (meaning.empty()) return;
  box.setAccessibleDescription(
      QString::fromUtf8(meaning.data(), static_cast<qsizetype>(meaning.size())));
}

}  // namespace paramcurve
