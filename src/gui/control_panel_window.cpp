#include "gui/control_panel_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <limits>

#include "gui/about.h"
#include "gui/draw2d_window.h"
#include "gui/error_place.h"
#include "gui/plot_view.h"
#include "gui/reporter.h"
#include "gui/syntax_window.h"
#include "panel/start_up.h"

namespace paramcurve {

namespace {

// The layout is given in pixels and used unchanged, whatever the screen's resolution.
struct ControlPlace {
  int left, top, width, height;
};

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

void place(QWidget* w, const char* name, ControlPlace p) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(p.left, p.top, p.width, p.height);
}

// A static text sizes itself to its caption. The form's widths fit the original face; where
// this face is wider, the text grows to the right instead of being cut off.
QLabel* staticText(QWidget* parent, const char* name, ControlPlace p, const char* caption) {
  const QString text = QString::fromLatin1(caption);
  auto* label = new QLabel(text, parent);
  const QFont font = panelFont(15);
  p.width = std::max(p.width, staticTextWidth(font, text));
  place(label, name, p);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* edit(QWidget* parent, const char* name, ControlPlace p, const std::string& text) {
  auto* e =
      new QLineEdit(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), parent);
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

std::string toEngineText(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // By code point, so that a character outside the basic plane is one byte too.
  for (const char32_t c : text.toUcs4()) {
    bytes.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c))
                              : kUnrepresentable);
  }
  return bytes;
}

TControlPanelWindow::TControlPanelWindow(BoxReporter& reporter) : reporter_(reporter) {
  setObjectName(QStringLiteral("Control_Panel"));
  setWindowTitle(QStringLiteral("Control_Panel"));
  setFont(panelFont(10));
  // The outer size 191 x 359 was a Windows frame around this client area, which keeps every
  // control inside it.
  resize(183, 325);
  move(202, 38);
  createControls();
  prepareEdits(*this);
  SetDraw2D();
  explorer_ = std::make_unique<TPlotExplorer>(*this);
  addWindowActions();
}

// The plot window's context menu ends with the windows that explain the program.
void TControlPanelWindow::addWindowActions() {
  auto* syntax = new QAction(QStringLiteral("Equation Syntax"), draw2D_.get());
  connect(syntax, &QAction::triggered, this, &TControlPanelWindow::showEquationSyntax);
  explorer_->addWindowAction(syntax);
  auto* about = new QAction(QStringLiteral("About paramcurve"), draw2D_.get());
  connect(about, &QAction::triggered, this, [this] { showAboutBox(draw2D_.get()); });
  explorer_->addWindowAction(about);
}

TControlPanelWindow::~TControlPanelWindow() = default;

void TControlPanelWindow::createControls() {
  const TPanelTexts initial;
  Button1 = button(this, "Button1", {20, 7, 65, 26}, "Draw");
  Button2 = button(this, "Button2", {98, 7, 59, 26}, "Exit");
  staticText(this, "StaticText3", {26, 46, 64, 20}, "Equations");
  staticText(this, "StaticText4", {26, 65, 20, 20}, "x =");
  EditEq1 = edit(this, "EditEq1", {52, 65, 118, 21}, initial.EditEq1);
  staticText(this, "StaticText6", {26, 91, 21, 20}, "y =");
  EditEq2 = edit(this, "EditEq2", {52, 98, 118, 21}, initial.EditEq2);
  staticText(this, "StaticText5", {26, 130, 39, 20}, "Scale");
  staticText(this, "StaticText2", {26, 156, 10, 20}, "x");
  EditX1 = edit(this, "EditX1", {39, 156, 40, 21}, initial.EditX1);
  EditX2 = edit(this, "EditX2", {91, 156, 40, 21}, initial.EditX2);
  staticText(this, "StaticText7", {26, 188, 11, 20}, "y");
  EditY1 = edit(this, "EditY1", {39, 188, 40, 21}, initial.EditY1);
  EditY2 = edit(this, "EditY2", {91, 188, 40, 21}, initial.EditY2);
  staticText(this, "StaticText1", {26, 221, 7, 20}, "t");
  EditT1 = edit(this, "EditT1", {39, 221, 40, 21}, initial.EditT1);
  EditT2 = edit(this, "EditT2", {91, 221, 40, 21}, initial.EditT2);
  EditSeg = edit(this, "EditSeg", {39, 254, 40, 21}, initial.EditSeg);
  staticText(this, "StaticText8", {91, 254, 78, 20}, "No of Segm.");
  CheckBox1 = new QCheckBox(QStringLiteral("Show Axes"), this);
  place(CheckBox1, "CheckBox1", {13, 286, 163, 20});
  CheckBox1->setFont(panelFont(15));
  CheckBox1->setChecked(initial.CheckBox1);

  // The focus order is the form's, not the order of creation.
  QWidget* const order[] = {Button1,   Button2, EditX1, EditX2,  EditY1,  EditY2,
                            CheckBox1, EditT1,  EditT2, EditEq1, EditEq2, EditSeg};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Button1->setFocus();

  connect(Button1, &QPushButton::clicked, this, &TControlPanelWindow::Param_Curve);
  connect(Button2, &QPushButton::clicked, this, &TControlPanelWindow::Finish);
}

// The panel's creation handler: the plot window is created and shown before the panel is.
void TControlPanelWindow::SetDraw2D() {
  plane_ = std::make_unique<TDraw2D>();
  draw2D_ = std::make_unique<TDraw2DWindow>(*plane_);
  try {
    StartUpPlane(*plane_);
    draw2D_->setWindowTitle(QStringLiteral("Parametric Curve"));
    draw2D_->move(400, 40);
    draw2D_->show();
  } catch (const std::exception& e) {
    // As the general error report would: shown, and the panel's creation goes on.
    reporter_.showFault(faultReportText(e.what()));
  }
}

TPanelTexts TControlPanelWindow::readFields() const {
  TPanelTexts fields;
  fields.EditEq1 = toEngineText(EditEq1->text());
  fields.EditEq2 = toEngineText(EditEq2->text());
  fields.EditX1 = toEngineText(EditX1->text());
  fields.EditX2 = toEngineText(EditX2->text());
  fields.EditY1 = toEngineText(EditY1->text());
  fields.EditY2 = toEngineText(EditY2->text());
  fields.EditT1 = toEngineText(EditT1->text());
  fields.EditT2 = toEngineText(EditT2->text());
  fields.EditSeg = toEngineText(EditSeg->text());
  fields.CheckBox1 = CheckBox1->isChecked();
  return fields;
}

void TControlPanelWindow::Param_Curve() {
  clearErrorPlaces(*this);
  const TPanelTexts fields = readFields();
  const std::uint64_t repaintsBefore = draw2D_->repaintRequests();
  TDrawOutcome outcome;
  TDrawObserver observer;
  emit drawStarting();
  try {
    outcome = model_.Param_Curve(fields, *plane_, &observer);
  } catch (const std::exception& e) {
    emit drawEnded(false);
    draw2D_->repaint();
    // Nothing but a fault is expected here; anything else is reported the same way, and the
    // program goes on.
    reporter_.showFault(faultReportText(e.what()));
    return;
  }
  // Where it failed, while the panel and the plane hold what the command left.
  const TDrawDiagnosis place = DiagnoseDraw(outcome, observer, model_, *plane_);
  emit drawEnded(outcome.kind == TDrawOutcome::Kind::Drawn);
  // The command asks for a repaint only when it drew; a Draw that ended with a message or a
  // fault has cleared the surface all the same. The window shows the surface after every Draw,
  // before any box opens, so that the screen, "Save Image" and `render` agree.
  if (draw2D_->repaintRequests() == repaintsBefore) draw2D_->repaint();
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      break;
    case TDrawOutcome::Kind::Message:
      reporter_.showError(
          QString::fromUtf8(outcome.Text.data(), static_cast<qsizetype>(outcome.Text.size())));
      break;
    case TDrawOutcome::Kind::Fault:
      reporter_.showFault(faultReportText(outcome.Text));
      break;
  }
  // The box has been closed: now the place where it went wrong.
  if (outcome.kind != TDrawOutcome::Kind::Drawn) showErrorPlace(*this, place);
}

void TControlPanelWindow::showEquationSyntax() {
  auto* window = findChild<TSyntaxWindow*>();
  if (window == nullptr) window = new TSyntaxWindow(*this);
  window->show();
  window->raise();
  window->activateWindow();
}

void TControlPanelWindow::Finish() {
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
