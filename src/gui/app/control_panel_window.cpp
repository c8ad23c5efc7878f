#include "gui/app/control_panel_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <exception>
#include <limits>

#include "gui/app/about.h"
#include "gui/app/syntax_window.h"
#include "gui/files/plot_files.h"
#include "gui/panel/curve_rows.h"
#include "gui/panel/error_place.h"
#include "gui/panel/field_notes.h"
#include "gui/panel/parameter_rows.h"
#include "gui/panel/typed_drawing.h"
#include "gui/play/animation.h"
#include "gui/play/sound_player.h"
#include "gui/plot/picture_options.h"
#include "gui/plot/picture_size.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/point_window.h"
#include "gui/plot/trace.h"
#include "gui/shared/accessibility.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/reporter.h"
#include "panel/start_up.h"

namespace paramcurve {

namespace {

// The layout is given in pixels and used unchanged, whatever the screen's resolution.
struct ControlPlace {
  int left, top, width, height;
};

// Where each field stands on the form, by field: its control, its label (for the first of the
// fields that a label names; the others share it) and its place in the focus order, which is
// the form's, not the order of the rows.
struct FieldPlace {
  TPanelField field;
  ControlPlace control;
  ControlPlace label;
  int focus;
};

constexpr FieldPlace kFieldPlaces[] = {
    {TPanelField::EditEq1, {52, 65, 118, 21}, {26, 65, 20, 20}, 9},
    {TPanelField::EditEq2, {52, 98, 118, 21}, {26, 91, 21, 20}, 10},
    {TPanelField::EditX1, {39, 156, 40, 21}, {26, 156, 10, 20}, 2},
    {TPanelField::EditX2, {91, 156, 40, 21}, {}, 3},
    {TPanelField::EditY1, {39, 188, 40, 21}, {26, 188, 11, 20}, 4},
    {TPanelField::EditY2, {91, 188, 40, 21}, {}, 5},
    {TPanelField::EditT1, {39, 221, 40, 21}, {26, 221, 7, 20}, 7},
    {TPanelField::EditT2, {91, 221, 40, 21}, {}, 8},
    {TPanelField::EditSeg, {39, 254, 40, 21}, {91, 254, 78, 20}, 11},
    {TPanelField::CheckBox1, {13, 286, 163, 20}, {}, 6},
};
// The described controls have a place on the form; the parameters' rows place their own below.
constexpr std::size_t kFormFields = static_cast<std::size_t>(TPanelField::CheckBox1) + 1;
static_assert(std::size(kFieldPlaces) == kFormFields);

constexpr bool placesInFieldOrder() {
  for (std::size_t i = 0; i < kFormFields; ++i) {
    if (kFieldPlaces[i].field != kFieldRows[i].field) return false;
  }
  return true;
}
static_assert(placesInFieldOrder());

// The form's client size: what stands below it (the curves' rows, the parameters' rows) makes
// the panel taller, never moving anything on it.
constexpr int kFormWidth = 183;
constexpr int kFormHeight = 325;

// "Draw" and "Exit" come first in the focus order, then the fields, each once.
constexpr int kFieldsFocus = 2;

constexpr bool eachFieldFocusedOnce() {
  for (std::size_t i = 0; i < kFormFields; ++i) {
    const int focus = kFieldPlaces[i].focus;
    if (focus < kFieldsFocus || focus >= kFieldsFocus + static_cast<int>(kFormFields)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kFieldPlaces[j].focus == focus) return false;
    }
  }
  return true;
}
static_assert(eachFieldFocusedOnce());

// A small sans-serif face: the window's font (edits and buttons) has a 10-pixel character
// height, the static texts and the check box 15 pixels.
QFont panelFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  return font;
}

int staticTextWidth(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

void place(QWidget* w, std::string_view name, ControlPlace p) {
  w->setObjectName(fromEngineText(name));
  w->setGeometry(p.left, p.top, p.width, p.height);
}

// A static text sizes itself to its caption. The form's widths fit the original face; where
// this face is wider, the text grows to the right instead of being cut off.
QLabel* staticText(QWidget* parent, std::string_view name, ControlPlace p,
                   std::string_view caption) {
  const QString text = fromEngineText(caption);
  auto* label = new QLabel(text, parent);
  const QFont font = panelFont(15);
  p.width = std::max(p.width, staticTextWidth(font, text));
  place(label, name, p);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* lineEdit(QWidget* parent, std::string_view name, ControlPlace p, std::string_view text) {
  auto* e = new QLineEdit(fromEngineText(text), parent);
  place(e, name, p);
  // An edit accepts any text, of any length.
  e->setMaxLength(std::numeric_limits<int>::max());
  return e;
}

QPushButton* button(QWidget* parent, const char* name, ControlPlace p, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  place(b, name, p);
  // A focused button is pressed by Enter as well as by Space.
  b->setAutoDefault(true);
  return b;
}

// Swallows every input event once the program has been told to end, so that nothing the user
// did after "Exit" is handled while the event loop winds down.
class InputBlocker final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

TControlPanelWindow::TControlPanelWindow(BoxReporter& reporter) : reporter_(reporter) {
  // Before any window is shown: a screen reader asks for each widget once.
  installAccessibility();
  setObjectName(QStringLiteral("Control_Panel"));
  setWindowTitle(QStringLiteral("Control_Panel"));
  setFont(panelFont(10));
  // The outer size 191 x 359 was a Windows frame around this client area, which keeps every
  // control inside it.
  resize(kFormWidth, kFormHeight);
  move(202, 38);
  createControls();
  prepareEdits(*this);
  prepareFieldNotes(*this);
  followTyping();
  SetDraw2D();
  actions_ = std::make_unique<TActionBoard>(*draw2D_, *this);
  explorer_ = std::make_unique<TPlotExplorer>(*this);
  connect(this, &TControlPanelWindow::drawStarting, explorer_.get(), &TPlotExplorer::drawStarting);
  connect(this, &TControlPanelWindow::drawEnded, explorer_.get(), &TPlotExplorer::drawEnded);
  files_ = std::make_unique<TPlotFiles>(*this);
  animator_ = std::make_unique<TAnimator>(*this);
  tracer_ = std::make_unique<TTracer>(*this, *explorer_);
  pointWindow_ = std::make_unique<TPointWindow>(*this, *tracer_);
  sizer_ = std::make_unique<TPictureSizer>(*this);
  player_ = std::make_unique<TSoundPlayer>(*this);
  player_->drawnTexts = [this]() -> std::optional<TPanelTexts> {
    const TPanelTexts* drawn = document_.pictureTexts();
    if (drawn == nullptr) return std::nullopt;
    return *drawn;
  };
  // A new Draw ends the sound of the curve before it.
  connect(this, &TControlPanelWindow::drawStarting, player_.get(), &TSoundPlayer::stop);
  // The marker shows the point being heard.
  connect(player_.get(), &TSoundPlayer::playingPoint, tracer_.get(), &TTracer::showPoint);
  connect(parameterRows_, &TParameterRows::playClicked, animator_.get(), &TAnimator::playParameter);
  connect(animator_.get(), &TAnimator::playing, parameterRows_, &TParameterRows::showPlaying);
  bindSharedActions();
  speech_ = std::make_unique<TPlotSpeech>(*this);
  document_.observe([this](const TDocumentNotice& notice) { pictureChanged(notice); });
  options_ = std::make_unique<TPictureOptions>(*this);
  typing_ = std::make_unique<TTypedDrawing>(*this);
  // A Draw of its own takes the texts that a pause in the typing would have drawn.
  connect(this, &TControlPanelWindow::drawStarting, typing_.get(), &TTypedDrawing::cancel);
  // Every note is told once, when it is shown.
  connect(options_.get(), &TPictureOptions::noted, speech_.get(), &TPlotSpeech::announce);
  connect(typing_.get(), &TTypedDrawing::noted, speech_.get(), &TPlotSpeech::announce);
  connect(explorer_.get(), &TPlotExplorer::told, speech_.get(), &TPlotSpeech::announce);
  connect(parameterRows_, &TParameterRows::noted, speech_.get(), &TPlotSpeech::announce);
  connect(animator_.get(), &TAnimator::noted, speech_.get(), &TPlotSpeech::announce);
  connect(animator_.get(), &TAnimator::told, speech_.get(), &TPlotSpeech::announce);
  connect(player_.get(), &TSoundPlayer::noted, speech_.get(), &TPlotSpeech::announce);
  connect(files_.get(), &TPlotFiles::told, speech_.get(), &TPlotSpeech::announce);
  connect(tracer_.get(), &TTracer::told, speech_.get(), &TPlotSpeech::announce);
  connect(tracer_.get(), &TTracer::readoutChanged, speech_.get(),
          &TPlotSpeech::traceReadoutChanged);
  connect(tracer_.get(), &TTracer::moved, speech_.get(), [this](const QString& readout) {
    speech_->traceMoved(readout, tracer_->spokenReadout());
  });
  connect(tracer_.get(), &TTracer::atEnd, speech_.get(), &TPlotSpeech::traceAtEnd);
  connect(tracer_.get(), &TTracer::left, speech_.get(), &TPlotSpeech::traceLeft);
  connect(parameterRows_, &TParameterRows::stepped, speech_.get(), &TPlotSpeech::parameterStepped);
  connect(parameterRows_, &TParameterRows::rowsChanged, speech_.get(),
          &TPlotSpeech::parametersChanged);
  connect(this, &TControlPanelWindow::curvesChanged, speech_.get(), &TPlotSpeech::announce);
}

std::size_t TControlPanelWindow::tracedCurve() const {
  return tracer_->curve();
}

// The windows' own actions, and the keys that two parts share: the one place that decides what
// Space and Escape do first. Every other action is bound by the part that does it.
void TControlPanelWindow::bindSharedActions() {
  TActionBoard& actions = *actions_;
  actions.bind(TWindowAction::ShowPanel, [this] { showPanel(); });
  actions.bind(TWindowAction::EquationSyntax, [this] { showEquationSyntax(); });
  actions.bind(TWindowAction::About, [this] { showAboutBox(draw2D_.get()); });
  actions.bind(TWindowAction::ShowPlot, [this] { showPlot(); });
  actions.bind(TWindowAction::Describe, [this] { speech_->speakDescription(); });
  actions.bind(TWindowAction::AddCurve, [this] { addCurve(); });
  showCurveRows();
  // Space is the sound's while it plays or is paused, otherwise the animation's.
  actions.bind(TWindowAction::PlayPause, [this] {
    if (player_->active())
      player_->playPause();
    else
      animator_->playPause();
  });
  // Escape stops what plays (the sound and an animation); with nothing playing it ends the
  // trace.
  actions.bind(TWindowAction::Stop, [this] {
    if (player_->active() || animator_->running()) {
      player_->stop();
      animator_->stop();
    } else if (tracer_->tracing()) {
      tracer_->leave();
      speech_->announce(QStringLiteral("trace ended"));
    }
  });
}

TControlPanelWindow::~TControlPanelWindow() = default;

// A panel made wider than the form gives the room to its edits, which grow to the right: the
// equations take all of it, the two edits of each scale row half each. At the form's width
// (and below it) every control stands where the form puts it.
void TControlPanelWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int extra = std::max(0, width() - kFormWidth);
  for (const FieldPlace& at : kFieldPlaces) {
    QLineEdit* e = edits_[static_cast<std::size_t>(at.field)];
    if (e == nullptr) continue;
    ControlPlace p = at.control;
    switch (at.field) {
      case TPanelField::EditEq1:
      case TPanelField::EditEq2:
        p.width += extra;
        break;
      case TPanelField::EditX1:
      case TPanelField::EditY1:
      case TPanelField::EditT1:
        p.width += extra / 2;
        break;
      case TPanelField::EditX2:
      case TPanelField::EditY2:
      case TPanelField::EditT2:
        p.left += extra / 2;
        p.width += extra - extra / 2;
        break;
      default:
        break;
    }
    e->setGeometry(p.left, p.top, p.width, p.height);
  }
}

void TControlPanelWindow::createControls() {
  Button1 = button(this, "Button1", {20, 7, 65, 26}, "Draw");
  Button2 = button(this, "Button2", {98, 7, 59, 26}, "Exit");
  staticText(this, "StaticText3", {26, 46, 64, 20}, "Equations");
  staticText(this, "StaticText5", {26, 130, 39, 20}, "Scale");

  std::array<QWidget*, kFormFields> focus{};
  std::string_view lastLabel;
  for (const TFieldRow& row : kPanelControlRows) {
    if (isParameterField(row.field)) continue;
    const FieldPlace& at = kFieldPlaces[static_cast<std::size_t>(row.field)];
    // A label of its own, made with the first field it names (a check box is its own label).
    if (row.labelObjectName != row.objectName && row.labelObjectName != lastLabel)
      staticText(this, row.labelObjectName, at.label, row.label);
    lastLabel = row.labelObjectName;
    QWidget* control = nullptr;
    if (isTextField(row)) {
      control = edits_[static_cast<std::size_t>(row.field)] =
          lineEdit(this, row.objectName, at.control, row.defaultText);
    } else {
      auto* box = new QCheckBox(fromEngineText(row.label), this);
      place(box, row.objectName, at.control);
      box->setFont(panelFont(15));
      box->setChecked(flagDefault(row));
      control = checkBoxes_[static_cast<std::size_t>(row.field)] = box;
    }
    control->setAccessibleName(fromEngineText(row.accessibleName));
    focus[static_cast<std::size_t>(at.focus - kFieldsFocus)] = control;
  }

  // The curves' rows follow the form's controls in the focus order, before the parameters'.
  curveRows_ = new TCurveRows(*this, kFormHeight);
  QList<QWidget*> order{Button1, Button2};
  for (QWidget* control : focus) order << control;
  order << curveRows_->focusOrder();
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  Button1->setFocus();

  parameterRows_ = new TParameterRows(*this, kFormHeight);
  for (const TParameterFields& p : kParameterFields) {
    for (const TPanelField field : {p.value, p.from, p.to})
      edits_[static_cast<std::size_t>(field)] = parameterRows_->edit(field);
  }

  connect(Button1, &QPushButton::clicked, this, &TControlPanelWindow::Param_Curve);
  connect(Button2, &QPushButton::clicked, this, &TControlPanelWindow::Finish);
}

int TControlPanelWindow::parameterRowsBottom() const {
  const int rows = parameterRows_ == nullptr ? 0 : parameterRows_->bottom();
  if (rows != 0 || curveRows_ == nullptr || curveRows_->shown() == 0) return rows;
  return kFormHeight + curveRows_->height();
}

TPanelField TControlPanelWindow::shownField(TPanelField field) const {
  return curveOf(field) == 1 ? curveField(selected_, curvePartOf(field)) : field;
}

QLineEdit* TControlPanelWindow::edit(TPanelField field) const {
  if (field == TPanelField::None) return nullptr;
  if (curveOf(field) != 0) {
    if (curveOf(field) != selected_ || curvePartOf(field) > TCurvePart::Segments) return nullptr;
    field = firstCurveField(field);
  }
  return edits_[static_cast<std::size_t>(field)];
}

QCheckBox* TControlPanelWindow::checkBox(TPanelField field) const {
  if (field == TPanelField::None) return nullptr;
  if (curveOf(field) != 0) {
    const std::size_t curve = curveOf(field);
    if (curvePartOf(field) != TCurvePart::Hidden || curve > curveRows_->shown()) return nullptr;
    return curveRows_->hiddenBox(curve);
  }
  return checkBoxes_[static_cast<std::size_t>(field)];
}

QComboBox* TControlPanelWindow::colourBox(TPanelField field) const {
  const std::size_t curve = curveOf(field);
  if (curve == 0 || curvePartOf(field) != TCurvePart::Colour || curve > curveRows_->shown())
    return nullptr;
  return curveRows_->colourBox(curve);
}

void TControlPanelWindow::showCurveRows() {
  const TPanelTexts& typed = document_.typed();
  const std::size_t count = CurveCount(typed);
  curveRows_->show(typed);
  if (selected_ > count) selectCurve(count);
  curveRows_->mark(selected_);
  parameterRows_->moveTop(kFormHeight + curveRows_->height());
  if (actions_ != nullptr) {
    if (QAction* add = actions_->action(TWindowAction::AddCurve))
      add->setEnabled(count < kMaxCurves);
  }
}

void TControlPanelWindow::showSelectedCurve() {
  const bool showing = showingTyped_;
  showingTyped_ = true;
  for (std::size_t part = 0; part <= static_cast<std::size_t>(TCurvePart::Segments); ++part) {
    const TPanelField field = curveField(selected_, static_cast<TCurvePart>(part));
    QLineEdit* e = edits_[static_cast<std::size_t>(firstCurveField(field))];
    const std::string& text = FieldText(document_.typed(), field);
    // Another curve's text is no step of this one's undo: the edit starts its undo again.
    if (toEngineText(e->text()) != text) {
      e->setText(fromEngineText(text));
      e->setCursorPosition(0);
    }
    e->setAccessibleName(fromEngineText(fieldRow(field).accessibleName));
  }
  showingTyped_ = showing;
}

void TControlPanelWindow::selectCurve(std::size_t curve) {
  if (curve < 1 || curve > CurveCount(document_.typed())) return;
  if (curve != selected_) {
    // What the edits' notes said was about the texts they held.
    clearErrorPlaces(*this);
    clearFieldExplanations(*this);
    selected_ = curve;
    showSelectedCurve();
  }
  curveRows_->mark(selected_);
}

void TControlPanelWindow::addCurve() {
  if (!document_.addCurve(selected_)) return;
  const std::size_t added = CurveCount(document_.typed());
  selectCurve(added);
  emit curvesChanged(QStringLiteral("curve %1 added").arg(added));
}

void TControlPanelWindow::removeCurve(std::size_t curve) {
  const std::size_t count = CurveCount(document_.typed());
  if (count < 2 || curve < 1 || curve > count) return;
  // The selected curve stays selected under its new number; a removed selected curve gives its
  // place to the one that takes its number (or, for the last, the one before it).
  const std::size_t kept = selected_ > curve ? selected_ - 1 : std::min(selected_, count - 1);
  if (kept != selected_) {
    clearErrorPlaces(*this);
    clearFieldExplanations(*this);
  }
  selected_ = kept;
  document_.removeCurve(curve);
  showSelectedCurve();
  curveRows_->mark(selected_);
  emit curvesChanged(QStringLiteral("curve %1 removed").arg(curve));
  // The focus had the button that went with its row: the row that took its place has it now.
  QWidget* next = curveRows_->shown() == 0 ? static_cast<QWidget*>(edits_[0])
                                           : curveRows_->removeButton(std::min(curve, count - 1));
  next->setFocus(Qt::OtherFocusReason);
}

// The panel's creation handler: the plot window is created and shown before the panel is.
void TControlPanelWindow::SetDraw2D() {
  draw2D_ = std::make_unique<TDraw2DWindow>(document_.plane());
  try {
    StartUpPlane(document_.plane());
    draw2D_->setWindowTitle(QStringLiteral("Parametric Curve"));
    draw2D_->move(400, 40);
    draw2D_->show();
  } catch (const std::exception& e) {
    // As the general error report would: shown, and the panel's creation goes on.
    reporter_.showFault(faultReportText(e.what()));
  }
}

// What follows every picture, from the document's notification: the trace (which stays on its
// point, or ends when nothing was drawn), the parameters' rows (the equations and the values
// drawn), and what a screen reader is told, the trace's readout among it.
void TControlPanelWindow::pictureChanged(const TDocumentNotice& notice) {
  if (!notice.changed(kPictureChanged)) return;
  tracer_->redrawn(notice.drew());
  // A note stays until what it says changes: a new picture.
  explorer_->hideNote();
  parameterRows_->hideNote();
  animator_->hideNote();
  parameterRows_->update();
  if (notice.Run == TDocumentRun::Step) {
    speech_->viewDrawn();
  } else if (notice.Threw) {
    speech_->drawFailed(faultReportText(notice.Outcome.Text));
  } else {
    speech_->drawEnded(notice.Outcome, notice.Place);
  }
}

void TControlPanelWindow::followTyping() {
  for (const TFieldRow& row : kPanelControlRows) {
    if (isTextField(row)) {
      connect(edit(row.field), &QLineEdit::textChanged, this,
              [this, field = row.field](const QString& text) {
                if (!showingTyped_) document_.type(shownField(field), toEngineText(text));
              });
    } else {
      connect(checkBox(row.field), &QCheckBox::toggled, this, [this, field = row.field](bool on) {
        if (!showingTyped_) document_.setFlag(field, on);
      });
    }
  }
  // The edits' initial texts are the table's defaults, as the document's are.
  TPanelTexts typed;
  for (const TFieldRow& row : kPanelControlRows) {
    if (isTextField(row)) {
      FieldText(typed, row.field) = toEngineText(edit(row.field)->text());
    } else {
      FieldFlag(typed, row.field) = checkBox(row.field)->isChecked();
    }
  }
  document_.typeAll(typed);
  document_.observe([this](const TDocumentNotice& notice) { showTyped(notice); });

  connect(curveRows_, &TCurveRows::selectClicked, this,
          [this](int curve) { selectCurve(static_cast<std::size_t>(curve)); });
  connect(curveRows_, &TCurveRows::colourChosen, this, [this](int curve, const QString& name) {
    if (!showingTyped_)
      document_.type(curveField(static_cast<std::size_t>(curve), TCurvePart::Colour),
                     toEngineText(name));
  });
  connect(curveRows_, &TCurveRows::hiddenToggled, this, [this](int curve, bool hidden) {
    if (!showingTyped_)
      document_.setFlag(curveField(static_cast<std::size_t>(curve), TCurvePart::Hidden), hidden);
  });
  connect(curveRows_, &TCurveRows::removeClicked, this,
          [this](int curve) { removeCurve(static_cast<std::size_t>(curve)); });
  connect(curveRows_, &TCurveRows::addClicked, this, [this] { addCurve(); });
}

// Only the texts that differ are written, each a step that Ctrl+Z in its edit takes back; the
// further course of a step (a drag) replaces its own write. An edit that holds a character the
// engine cannot read keeps it while the document's byte for it is the same.
void TControlPanelWindow::showTyped(const TDocumentNotice& notice) {
  if (!notice.changed(kTypedChanged) || showingTyped_) return;
  // A file, an example or a step may bring another number of curves, or other colours.
  showCurveRows();
  showingTyped_ = true;
  const TPanelTexts& typed = document_.typed();
  for (const TFieldRow& row : kPanelControlRows) {
    if (isTextField(row)) {
      QLineEdit* e = edits_[static_cast<std::size_t>(row.field)];
      const std::string& text = FieldText(typed, shownField(row.field));
      if (toEngineText(e->text()) == text) continue;
      if (notice.Run == TDocumentRun::Step && notice.Step == TStepKind::Moved) {
        rewriteEditText(e, fromEngineText(text));
      } else {
        writeEditText(e, fromEngineText(text));
      }
    } else {
      checkBox(row.field)->setChecked(FieldFlag(typed, row.field));
    }
  }
  showingTyped_ = false;
}

void TControlPanelWindow::Param_Curve() {
  clearErrorPlaces(*this);
  clearFieldExplanations(*this);
  const TPanelTexts fields = readFields();
  const std::uint64_t repaintsBefore = draw2D_->repaintRequests();
  emit drawStarting();
  const TDrawOutcome outcome = document_.draw();
  if (document_.picture()->Threw) {
    emit drawEnded(false);
    draw2D_->repaint();
    // Nothing but a fault is expected here; anything else is reported the same way, and the
    // program goes on.
    reporter_.showFault(faultReportText(outcome.Text));
    return;
  }
  // Where it failed, told by the command itself as it ran.
  const TDrawDiagnosis place = document_.picture()->Place;
  emit drawEnded(outcome.kind == TDrawOutcome::Kind::Drawn);
  // The command asks for a repaint only when it drew; a Draw that ended with a message or a
  // fault has cleared the surface all the same. The window shows the surface after every Draw,
  // before any box opens, so that the screen, "Save Image" and `render` agree.
  if (draw2D_->repaintRequests() == repaintsBefore) draw2D_->repaint();
  // The curve that failed is the one whose texts the edits show, its failing place among them.
  if (outcome.kind != TDrawOutcome::Kind::Drawn && (curveOf(place.Field) != 0 || place.Curve > 1))
    selectCurve(place.Curve);
  markIllFormedFields(*this, fields);
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      break;
    case TDrawOutcome::Kind::Message:
      reporter_.showError(fromUtf8(outcome.Text));
      break;
    case TDrawOutcome::Kind::Fault:
      reporter_.showFault(faultReportText(outcome.Text));
      break;
  }
  // The box has been closed: now the place where it went wrong.
  if (outcome.kind != TDrawOutcome::Kind::Drawn) showErrorPlace(*this, place);
}

bool TControlPanelWindow::drawAsStep(const TPanelTexts& fields) {
  return explorer_->drawAsStep(fields);
}

std::optional<TStepRefusal> TControlPanelWindow::drawInStep(const TPanelTexts& fields,
                                                            bool continuing) {
  return explorer_->drawInStep(fields, continuing);
}

void TControlPanelWindow::showEquationSyntax() {
  auto* window = findChild<TSyntaxWindow*>();
  if (window == nullptr) window = new TSyntaxWindow(*this);
  window->show();
  window->raise();
  window->activateWindow();
}

void TControlPanelWindow::showPanel() {
  show();
  raise();
  activateWindow();
}

void TControlPanelWindow::showPlot() {
  draw2D_->raise();
  draw2D_->activateWindow();
}

void TControlPanelWindow::Finish() {
  // Unsaved changes to an open plot file are saved or given up first, or the program goes on.
  if (!files_->mayClose()) return;
  draw2D_->hide();
  QCoreApplication::instance()->installEventFilter(new InputBlocker(this));
  QCoreApplication::exit(0);
}

std::unique_ptr<TControlPanelWindow> startDesktop(BoxReporter& reporter) {
  auto panel = std::make_unique<TControlPanelWindow>(reporter);
  panel->show();
  // The panel opens active, with "Draw" focused, even where no window manager hands out focus.
  panel->activateWindow();
  return panel;
}

}  // namespace paramcurve
