// The two message boxes the desktop program shows: the Draw command's error box and the
// general error report for a floating-point fault. The windows talk to a BoxReporter, so a
// test can watch what would be shown without a person to close the boxes.
#pragma once

#include <QString>
#include <memory>
#include <string_view>

class QMessageBox;

namespace paramcurve {

class BoxReporter {
 public:
  virtual ~BoxReporter() = default;
  // The error box of the Draw command, with the engine's message as it stands.
  virtual void showError(const QString& text) = 0;
  // The general error report, with the report's whole text (see faultReportText).
  virtual void showFault(const QString& text) = 0;
};

// Shows each box modally and waits until it is closed; how it was closed does not matter.
class MessageBoxReporter final : public BoxReporter {
 public:
  void showError(const QString& text) override;
  void showFault(const QString& text) override;
};

// The title of the general error report: the program file's name without its extension.
QString applicationTitle();

// The general error report's text: the fault's text followed by a full stop (not doubled
// when the text already ends in one).
QString faultReportText(std::string_view faultText);

// Application-modal, the critical icon, the text as plain text, and one "OK" button that is
// both the default and the escape button. A box belongs to no window: it takes the
// application's font rather than the panel's small one, and opens in the middle of the screen.
std::unique_ptr<QMessageBox> makeErrorBox(const QString& text);
std::unique_ptr<QMessageBox> makeFaultBox(const QString& text);

// A screen reader reads the box's Czech text as it stands and, as its description, the text's
// English meaning (none for a text without one).
void describeInEnglish(QMessageBox& box, const QString& text);

}  // namespace paramcurve
