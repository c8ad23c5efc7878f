#include "gui/plot/plot_speech.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "engine/diagnose.h"
#include "gui/shared/accessibility.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/focus_frame.h"
#include "gui/shared/focus_return.h"
#include "gui/shared/panel_controls.h"

namespace paramcurve {

TPlotSpeech::TPlotSpeech(TPanelControls& panel) : panel_(panel) {
  installAccessibility();
  installFocusReturn();
  TDraw2DWindow& plot = panel_.draw2DWindow();
  // The panel's caption is the form's name; a screen reader says its words.
  panel_.panelWidget().setAccessibleName(QStringLiteral("Control Panel"));

  // The picture covers the plot window and takes nothing from it: the window paints the
  // surface and reads the pointer and the keys as before.
  picture_ = new QWidget(&plot);
  picture_->setObjectName(QStringLiteral("PlotPicture"));
  setAccessibleRole(picture_, QAccessible::Graphic);
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The focus of the plot window, so that a screen reader that follows the focus (Tab, F6,
  // Where Am I, Say All) reads the picture's name and description, not only the window's
  // caption. It draws no focus ring: the window's pixels stay the surface's. The keys it does
  // not take (all but Tab) go on to the window, whose tools read them as before; a click or a
  // focus given to the window lands here. (Orca 43 does not speak a changed description of the
  // focused object, whatever Qt sends: D tells it in the notification.)
  picture_->setFocusPolicy(Qt::StrongFocus);
  plot.setFocusProxy(picture_);
  picture_->setGeometry(plot.pictureRect());
  picture_->setAccessibleName(plot.windowTitle());
  picture_->lower();
  picture_->show();
  plot.installEventFilter(this);

  // A small window of its own, beside the plot window, so that it never covers the picture
  // that the screen, "Save Image" and `render` agree on.
  notification_ =
      new QFrame(&plot, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::X11BypassWindowManagerHint);
  notification_->setObjectName(QStringLiteral("Announcement"));
  setAccessibleRole(notification_, QAccessible::Notification);
  notification_->setAttribute(Qt::WA_ShowWithoutActivating);
  notification_->setAttribute(Qt::WA_TransparentForMouseEvents);
  notification_->setStyleSheet(
      QStringLiteral("QFrame#Announcement { background: #ffffe1; border: 1px solid #767676; }"
                     "QLabel { color: black; padding: 2px 4px; }"));
  notificationText_ = new QLabel(notification_);
  notificationText_->setObjectName(QStringLiteral("AnnouncementText"));
  notificationText_->setTextFormat(Qt::PlainText);
  notificationText_->setWordWrap(true);
  notificationText_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(notification_);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(notificationText_);
  hideTimer_.setSingleShot(true);
  hideTimer_.setInterval(kShownMs);
  connect(&hideTimer_, &QTimer::timeout, notification_, &QWidget::hide);
  viewSettled_.setSingleShot(true);
  viewSettled_.setInterval(kViewSettleMs);
  connect(&viewSettled_, &QTimer::timeout, this, [this] {
    if (descriptionDue_) updateDescription();
    // A slider's run moved its letter, not the view: the letter's value is the news.
    announce(
        withRows(steppedValue_.isEmpty() ? fromUtf8(ViewAnnouncement(onScreen())) : steppedValue_));
  });
  traceSettled_.setSingleShot(true);
  traceSettled_.setInterval(kTraceSettleMs);
  connect(&traceSettled_, &QTimer::timeout, this, [this] { announce(traceSpoken_); });

  labelEdits();
  new TFocusFrame(panel_.panelWidget());
  updateDescription();
}

TPlotSpeech::~TPlotSpeech() {
  panel_.draw2DWindow().removeEventFilter(this);
}

// Only an edit that has its row's label to itself is labelled by it. A screen reader names a
// labelled edit by its label alone, so the two edits of "x" would both be "x" and the three of
// a parameter's row all "K"; unlabelled, each is read by its own name ("x from", "x to",
// "parameter K"), which holds the label's words. Only the rows with a control of their own count:
// a later curve's rows name the same labels, since their texts show in these very edits.
void TPlotSpeech::labelEdits() {
  QWidget& form = panel_.panelWidget();
  const auto sharesLabel = [](const TFieldRow& row) {
    return std::ranges::count_if(kPanelControlRows, [&row](const TFieldRow& other) {
             return other.labelObjectName == row.labelObjectName;
           }) > 1;
  };
  for (const TFieldRow& row : kPanelControlRows) {
    QLineEdit* edit = panel_.edit(row.field);
    if (edit == nullptr || sharesLabel(row)) continue;
    if (auto* label = form.findChild<QLabel*>(fromEngineText(row.labelObjectName)))
      setAccessibleLabel(edit, label);
  }
}

bool TPlotSpeech::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_.draw2DWindow()) {
    if (event->type() == QEvent::Resize) {
      picture_->setGeometry(panel_.draw2DWindow().pictureRect());
      // The window grows and shrinks with its note: the notification keeps clear of it.
      if (notification_->isVisible()) placeNotification();
    }
    if (event->type() == QEvent::WindowTitleChange)
      picture_->setAccessibleName(panel_.draw2DWindow().windowTitle());
  }
  return false;
}

void TPlotSpeech::drawEnded(const TDrawOutcome& outcome, const TDrawDiagnosis& place) {
  // The curves drawn and their facts, or the curves drawn before the one that failed.
  state_ = DrawnState(onScreen(), outcome, panel_.model().Drawn, panel_.plane(), place.Curve);
  if (outcome.kind != TDrawOutcome::Kind::Drawn) {
    state_.Field = place.Field;
    state_.Message = outcome.Text;
    state_.Meaning =
        place.Meaning.empty() ? std::string(MessageMeaning(outcome.Text)) : place.Meaning;
  }
  updateDescription();
  announce(withRows(fromUtf8(DrawAnnouncement(state_))));
}

void TPlotSpeech::drawFailed(const QString& text) {
  state_ = TPlotState{};
  state_.Message = text.toUtf8().toStdString();
  updateDescription();
  announce(withRows(fromUtf8(DrawAnnouncement(state_))));
}

void TPlotSpeech::viewDrawn() {
  state_ = TPlotState{};
  // What it holds is read when the description is renewed.
  state_.Drawn = true;
  // A slider's step tells its value after this; any other step tells the view.
  steppedValue_.clear();
  // The first step of a run is described at once, the further steps of a drag, a slider's run
  // or an animation once they pause: a screen reader that hears of every frame's description
  // falls behind by minutes.
  if (viewSettled_.isActive()) {
    descriptionDue_ = true;
  } else {
    updateDescription();
  }
  viewSettled_.start();
}

void TPlotSpeech::parameterStepped(const QString& value) {
  steppedValue_ = value;
}

void TPlotSpeech::parametersChanged(const QString& change) {
  rowsChange_ = change;
}

QString TPlotSpeech::withRows(const QString& told) {
  if (rowsChange_.isEmpty()) return told;
  const QString text = told + QStringLiteral("; ") + rowsChange_;
  rowsChange_.clear();
  return text;
}

void TPlotSpeech::traceMoved(const QString& readout, const QString& spoken) {
  traceReadout_ = readout;
  traceSpoken_ = spoken;
  updateDescription();
  traceSettled_.start();
}

void TPlotSpeech::traceAtEnd(const QString& end) {
  if (!traceSettled_.isActive()) announce(end);
}

void TPlotSpeech::traceLeft() {
  traceReadout_.clear();
  traceSpoken_.clear();
  traceSettled_.stop();
  updateDescription();
}

void TPlotSpeech::updateDescription() {
  descriptionDue_ = false;
  const TPanelTexts fields = onScreen();
  const std::optional<TPicture>& picture = panel_.document().picture();
  // Each curve's points and facts from the curves the picture on screen drew.
  if (state_.Drawn && picture)
    state_ = DrawnState(fields, picture->Outcome, panel_.model().Drawn, panel_.plane());
  state_.Several = CurveCount(fields) > 1;
  state_.UsedParameters = CurvesParameters(fields);
  QString text = state_.Drawn || !state_.Message.empty() ? fromUtf8(PlotDescription(fields, state_))
                                                         : QStringLiteral("Nothing drawn yet.");
  if (state_.Drawn && !traceReadout_.isEmpty())
    text += QStringLiteral(" Trace: ") + traceReadout_ + QLatin1Char('.');
  picture_->setAccessibleDescription(text);
  QAccessibleEvent changed(picture_, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void TPlotSpeech::speakDescription() {
  if (descriptionDue_) updateDescription();
  announce(description());
}

TPanelTexts TPlotSpeech::onScreen() {
  const TPanelTexts* drawn = panel_.document().pictureTexts();
  return TextsAsUtf8(drawn != nullptr ? *drawn : panel_.document().typed());
}

QString TPlotSpeech::description() const {
  return picture_->accessibleDescription();
}

void TPlotSpeech::announce(const QString& text) {
  // What is told now comes after the steps drawn before it.
  if (descriptionDue_) updateDescription();
  viewSettled_.stop();
  traceSettled_.stop();
  // Hidden first, so that the same words shown again are spoken again.
  notification_->hide();
  notificationText_->setText(text);
  placeNotification();
  notification_->show();
  hideTimer_.start();
}

QString TPlotSpeech::announcement() const {
  return notification_->isVisible() ? notificationText_->text() : QString();
}

// Below the plot window where the screen has room, else above it, else inside the screen's
// top-left corner.
void TPlotSpeech::placeNotification() {
  const TDraw2DWindow& plot = panel_.draw2DWindow();
  const int width = std::max(200, plot.frameGeometry().width());
  notification_->setFixedWidth(width);
  notification_->ensurePolished();
  const int height = notification_->heightForWidth(width);
  notification_->setFixedHeight(height > 0 ? height : notification_->sizeHint().height());
  const QSize size = notification_->size();
  const QRect frame = plot.frameGeometry();
  const QScreen* screen = plot.screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  QPoint at(frame.left(), frame.bottom() + 4);
  if (!room.isEmpty() && !room.contains(QRect(at, size))) {
    at = QPoint(frame.left(), frame.top() - 4 - size.height());
    if (!room.contains(QRect(at, size))) at = room.topLeft();
  }
  notification_->move(at);
}

}  // namespace paramcurve
