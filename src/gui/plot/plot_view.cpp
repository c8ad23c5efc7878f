#include "gui/plot/plot_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <utility>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/reporter.h"
#include "panel/draw_diagnosis.h"
#include "panel/number_text.h"
#include "panel/plot_export.h"
#include "panel/render_command.h"
#include "panel/start_up.h"
#include "plane/file_writer.h"
#include "plane/png.h"

namespace paramcurve {

namespace {

// A Draw that takes this long is slow enough for the busy cursor. Shorter ones go without it,
// so that a drag or a run of wheel notches does not make the pointer flicker.
constexpr qint64 kMomentMs = 100;

// Every text but the four of the view: the equations, the parameter range, the segments.
std::string costTexts(const TPanelTexts& f) {
  std::string texts;
  for (const TFieldRow& row : kPanelControlRows) {
    if (!isTextField(row) || std::ranges::find(kScaleFields, row.field) != std::end(kScaleFields))
      continue;
    if (!texts.empty()) texts += '\n';
    texts += FieldText(f, row.field);
  }
  return texts;
}

// The busy cursor for as long as a Draw runs.
class BusyCursor {
 public:
  explicit BusyCursor(bool on) : on_(on) {
    if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyCursor() {
    if (on_) QApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool on_;
};

}  // namespace

TPlotExplorer::TPlotExplorer(TPanelControls& panel)
    : panel_(panel), document_(panel.document()), window_(panel.draw2DWindow()) {
  window_.setTool(this);
  window_.setMouseTracking(true);
  window_.setFocusPolicy(Qt::ClickFocus);

  // The pointer stands still over a picture scrolled under it: it now points at another pixel.
  connect(&window_, &TDraw2DWindow::scrolled, this, [this] { showCoordinates(); });
  bindActions();
  commandAction_ = panel_.actions().action(TWindowAction::CopyAsCommand);
  commandAction_->setEnabled(false);

  chooseSavePath = [this] {
    QFileDialog dialog(&window_, QStringLiteral("Save Image"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      dialog.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg")
                                                                    : QStringLiteral("png"));
    });
    dialog.selectFile(QStringLiteral("plot.png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  };
  showWriteFailure = [this](const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, &window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
}

TPlotExplorer::~TPlotExplorer() {
  window_.setTool(nullptr);
}

// The picture's actions and the view's keys. A key moves the view a tenth of the picture; an
// arrow moves the view that way, so the picture moves the other way.
void TPlotExplorer::bindActions() {
  TActionBoard& actions = panel_.actions();
  actions.bind(TWindowAction::SaveImage, [this] { saveImage(); });
  actions.bind(TWindowAction::CopyImage, [this] { copyImage(); });
  actions.bind(TWindowAction::CopyAsCommand, [this] { copyAsCommand(); });
  // Of the picture as it is when the key is pressed: its size may have changed since.
  const auto centre = [this] { return QSizeF(window_.surfaceSize()) / 2.0; };
  const auto tenth = [this] { return QSizeF(window_.surfaceSize()) / 10.0; };
  actions.bind(TWindowAction::ZoomIn,
               [this, centre] { zoomAt(QPointF(centre().width(), centre().height()), kZoomStep); });
  actions.bind(TWindowAction::ZoomOut, [this, centre] {
    zoomAt(QPointF(centre().width(), centre().height()), 1.0 / kZoomStep);
  });
  actions.bind(TWindowAction::PanLeft, [this, tenth] { panBy(tenth().width(), 0); });
  actions.bind(TWindowAction::PanRight, [this, tenth] { panBy(-tenth().width(), 0); });
  actions.bind(TWindowAction::PanUp, [this, tenth] { panBy(0, tenth().height()); });
  actions.bind(TWindowAction::PanDown, [this, tenth] { panBy(0, -tenth().height()); });
  actions.bind(TWindowAction::StepBack, [this] { stepBack(); });
  actions.bind(TWindowAction::StepForward, [this] { stepForward(); });
  actions.bind(TWindowAction::GoHome, [this] { goHome(); });
  actions.bind(TWindowAction::ContextMenu, [this] { openMenuByKey(); });
}

// The menu, the labels and the rectangle are made when first needed rather than at start-up:
// the actions (and so the shortcuts) are there from the start, the widgets that show them only
// once the user asks for them.
QMenu& TPlotExplorer::contextMenu() {
  if (menu_ == nullptr) {
    menu_ = new QMenu(&window_);
    menu_->setObjectName(QStringLiteral("PlotMenu"));
    const TActionBoard& actions = panel_.actions();
    menu_->addActions(actions.menuActions(TActionMenu::Picture));
    menu_->addSeparator();
    menu_->addActions(actions.menuActions(TActionMenu::File));
    menu_->addSeparator();
    menu_->addActions(actions.menuActions(TActionMenu::Windows));
  }
  return *menu_;
}

void TPlotExplorer::ensureOverlays() {
  if (coordinates_ != nullptr) return;
  coordinates_ = overlayLabel(window_, "PointerCoordinates",
                              "background: #ffffe1; color: black; border: 1px solid #767676;"
                              " padding: 1px 3px;");
  band_ = new QRubberBand(QRubberBand::Rectangle, &window_);
  band_->setObjectName(QStringLiteral("ZoomRectangle"));
  band_->hide();
}

// --- The Draw command ---------------------------------------------------------------------

bool TPlotExplorer::expectSlow(const TPanelTexts& fields) const {
  return costTexts(fields) != timedTexts_ || lastDrawMs_ >= kMomentMs;
}

void TPlotExplorer::timed(const TPanelTexts& fields, qint64 ms) {
  timedTexts_ = costTexts(fields);
  lastDrawMs_ = ms;
}

void TPlotExplorer::drawStarting() {
  commandAction_->setEnabled(true);
  busyForClick_ = expectSlow(document_.typed());
  if (busyForClick_) QApplication::setOverrideCursor(Qt::WaitCursor);
  clickClock_.start();
}

void TPlotExplorer::drawEnded(bool) {
  timed(document_.typed(), clickClock_.elapsed());
  if (busyForClick_) QApplication::restoreOverrideCursor();
  busyForClick_ = false;
  showCoordinates();
}

std::optional<TStepRefusal> TPlotExplorer::tryStep(
    const std::function<std::optional<TStepRefused>()>& step) {
  // A step's cost is that of the texts as typed: it changes at most the view, which costs
  // nothing of its own.
  std::optional<TStepRefused> refused;
  QElapsedTimer clock;
  {
    const BusyCursor busy(expectSlow(document_.typed()));
    clock.start();
    refused = step();
    timed(document_.typed(), clock.elapsed());
  }
  if (refused) return TStepRefusal{refused->Outcome, fromUtf8(refused->Text)};

  commandAction_->setEnabled(true);
  window_.repaint();
  showCoordinates();
  emit stepDrawn();
  return std::nullopt;
}

bool TPlotExplorer::stepShown(const std::function<std::optional<TStepRefused>()>& step) {
  const std::optional<TStepRefusal> refused = tryStep(step);
  if (refused) refuse(refused->Text);
  return !refused;
}

bool TPlotExplorer::changeView(const TView& target, TStepKind step) {
  if (!history().HasView()) return false;
  return stepShown([&] { return document_.stepToView(target, step); });
}

void TPlotExplorer::refuse(const QString& why) {
  const QString text = QStringLiteral("View not changed: ") + why;
  window_.notes().showNote(this, text);
  emit told(text);
}

void TPlotExplorer::hideNote() {
  window_.notes().hideNote(this);
}

QString TPlotExplorer::noteText() const {
  return window_.notes().noteOf(this);
}

QString TPlotExplorer::coordinatesText() const {
  return coordinates_ != nullptr && coordinates_->isVisible() ? coordinates_->text() : QString();
}

// --- The view changes ---------------------------------------------------------------------

bool TPlotExplorer::zoomAt(QPointF surfacePoint, double factor) {
  if (!history().HasView()) return false;
  const QPoint pixel = TDraw2DWindow::surfacePixel(surfacePoint);
  const QSize size = window_.surfaceSize();
  return changeView(
      ZoomView(history().Current().View, factor, pixel.x(), pixel.y(), size.width(), size.height()),
      TStepKind::New);
}

bool TPlotExplorer::panBy(double dCol, double dRow) {
  if (!history().HasView()) return false;
  const QSize size = window_.surfaceSize();
  return changeView(PanView(history().Current().View, dCol, dRow, size.width(), size.height()),
                    TStepKind::New);
}

bool TPlotExplorer::zoomToRect(QPoint corner0, QPoint corner1) {
  if (!history().HasView()) return false;
  // A rectangle without width or height shows nothing.
  if (corner0.x() == corner1.x() || corner0.y() == corner1.y()) return false;
  const QSize size = window_.surfaceSize();
  return changeView(RectView(history().Current().View, corner0.x(), corner0.y(), corner1.x(),
                             corner1.y(), size.width(), size.height()),
                    TStepKind::New);
}

bool TPlotExplorer::moveInHistory(TPlotDocument::TMove move) {
  if (document_.moveTarget(move) == nullptr) return false;
  return stepShown([&] { return document_.move(move); });
}

bool TPlotExplorer::drawAsStep(const TPanelTexts& fields) {
  if (history().HasView() && !tryStep([&] { return document_.step(fields, TStepKind::New); }))
    return true;
  panel_.writeFields(fields);
  panel_.Param_Curve();
  return false;
}

std::optional<TStepRefusal> TPlotExplorer::drawInStep(const TPanelTexts& fields, bool continuing) {
  const TStepKind kind = continuing ? TStepKind::Moved : TStepKind::New;
  return tryStep([&] { return document_.step(fields, kind); });
}

// --- Keeping the picture ------------------------------------------------------------------

void TPlotExplorer::saveImage() {
  const QString path = chooseSavePath ? chooseSavePath() : QString();
  if (path.isEmpty()) return;
  const std::string file = QFile::encodeName(path).toStdString();
  std::string failure;
  if (imageFormatFor(file) == TImageFormat::Svg) {
    // The same plot as vectors, drawn from the texts of the picture on screen.
    // Before the first Draw there are no texts to draw it from.
    const TPanelTexts* drawn = document_.pictureTexts();
    failure = drawn != nullptr ? writeFileWhole(file, plotSvg(*drawn))
                               : "cannot write " + file + ": nothing has been drawn yet";
  } else {
    failure = WritePalettePng(file, panel_.plane().Image1.Picture);
  }
  if (failure.empty()) {
    emit told(QStringLiteral("image saved: ") + QFileInfo(path).fileName());
  } else if (showWriteFailure) {
    showWriteFailure(QString::fromLocal8Bit(failure.c_str()));
  }
}

void TPlotExplorer::copyImage() {
  QGuiApplication::clipboard()->setImage(
      surfaceImage(panel_.plane().Image1.Picture).convertToFormat(QImage::Format_RGB32));
  emit told(QStringLiteral("image copied"));
}

void TPlotExplorer::copyAsCommand() {
  const TPanelTexts* drawn = document_.pictureTexts();
  if (drawn == nullptr) return;
  QGuiApplication::clipboard()->setText(fromEngineText(RenderCommand(*drawn, "plot.png")));
  emit told(QStringLiteral("command copied"));
}

void TPlotExplorer::openMenuByKey() {
  QMenu& menu = contextMenu();
  QPoint at = window_.mapFromGlobal(QCursor::pos());
  if (!window_.rect().contains(at)) at = window_.rect().center();
  menu.popup(window_.mapToGlobal(at));
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator() && action->isEnabled()) {
      menu.setActiveAction(action);
      break;
    }
  }
}

// --- Events -------------------------------------------------------------------------------

void TPlotExplorer::placeNear(QLabel* label, QPoint at) {
  // Over the picture, below the pointer, or above it where there is no room below.
  const QRect picture = window_.pictureRect();
  QSize size = label->sizeHint();
  if (size.width() > picture.width())
    size = {picture.width(), label->heightForWidth(picture.width())};
  int x = at.x() + 14;
  if (x + size.width() > picture.width()) x = at.x() - 6 - size.width();
  x = std::max(0, x);
  int y = at.y() + 18;
  if (y + size.height() > picture.height()) y = at.y() - 8 - size.height();
  label->setGeometry(x, std::clamp(y, 0, std::max(0, picture.height() - size.height())),
                     size.width(), size.height());
}

void TPlotExplorer::setKeyMode(TActionMode mode) {
  keyMode_ = mode;
  // The trace takes the pointer over: a drag under way ends where it stands.
  if (mode == kTracingMode && drag_ != Drag::None) {
    drag_ = Drag::None;
    window_.unsetCursor();
    if (band_ != nullptr) band_->hide();
  }
  showCoordinates();
}

void TPlotExplorer::showCoordinates() {
  if (keyMode_ == kTracingMode || !history().HasView() ||
      !QRectF(window_.pictureRect()).contains(pointer_)) {
    if (coordinates_ != nullptr) coordinates_->hide();
    return;
  }
  const TView& v = history().Current().View;
  const QPoint pixel = TDraw2DWindow::surfacePixel(window_.surfacePoint(pointer_));
  const QSize size = window_.surfaceSize();
  const double pixelX = (v.X2 - v.X1) / size.width(), pixelY = (v.Y2 - v.Y1) / size.height();
  const std::string x = PointerText(WorldX(v, pixel.x(), size.width()), pixelX);
  const std::string y = PointerText(WorldY(v, pixel.y(), size.height()), pixelY);
  ensureOverlays();
  coordinates_->setText(
      QStringLiteral("x = %1   y = %2").arg(QString::fromStdString(x), QString::fromStdString(y)));
  coordinates_->adjustSize();
  placeNear(coordinates_, pointer_.toPoint());
  coordinates_->show();
  coordinates_->raise();
}

void TPlotExplorer::pointerMoved(QPointF at) {
  pointer_ = at;
  const QPointF surface = window_.surfacePoint(at);
  if (drag_ == Drag::Pan) {
    const QPointF moved = surface - pressAt_;
    const QPoint shift(static_cast<int>(std::lround(moved.x())),
                       static_cast<int>(std::lround(moved.y())));
    if (shift != dragShift_) {
      // From the view at the press, so that the steps of a drag never add up rounding.
      const QSize size = window_.surfaceSize();
      const TView target =
          PanView(dragFrom_.View, shift.x(), shift.y(), size.width(), size.height());
      if (changeView(target, dragDrew_ ? TStepKind::Moved : TStepKind::New)) {
        dragDrew_ = true;
        dragShift_ = shift;
      }
    }
  } else if (drag_ == Drag::Band) {
    band_->setGeometry(
        QRectF(window_.windowPoint(pressAt_), window_.windowPoint(surface)).normalized().toRect());
  }
  showCoordinates();
}

void TPlotExplorer::wheel(QPointF at, int angle) {
  if (!history().HasView()) return;
  // High-resolution wheels and touchpads send parts of a notch; a notch zooms once.
  wheelAngle_ += angle;
  while (std::abs(wheelAngle_) >= kNotch) {
    const bool in = wheelAngle_ > 0;
    wheelAngle_ += in ? -kNotch : kNotch;
    if (!zoomAt(window_.surfacePoint(at), in ? kZoomStep : 1.0 / kZoomStep)) {
      wheelAngle_ = 0;
      break;
    }
  }
}

bool TPlotExplorer::key(int key, Qt::KeyboardModifiers modifiers) {
  const auto action = plotKeyAction(keyMode_, QKeyCombination(modifiers, Qt::Key(key)));
  if (!action) return false;
  panel_.actions().run(*action);
  return true;
}

// --- The explore tool: the pointer pans and zooms, the keys run the window's actions ---------

bool TPlotExplorer::pointerPressed(QMouseEvent& e) {
  if (e.type() != QEvent::MouseButtonPress || e.button() != Qt::LeftButton ||
      !history().HasView() || drag_ != Drag::None)
    return false;
  pressAt_ = window_.surfacePoint(window_.pointerPoint(e));
  dragFrom_ = history().Current();
  dragDrew_ = false;
  dragShift_ = QPoint();
  if (e.modifiers() & Qt::ShiftModifier) {
    drag_ = Drag::Band;
    ensureOverlays();
    band_->setGeometry(QRect(window_.pointerPoint(e).toPoint(), QSize()));
    band_->show();
  } else {
    drag_ = Drag::Pan;
    window_.setCursor(Qt::ClosedHandCursor);
  }
  return true;
}

bool TPlotExplorer::pointerMoved(QMouseEvent& e) {
  pointerMoved(window_.pointerPoint(e));
  return drag_ != Drag::None;
}

bool TPlotExplorer::pointerReleased(QMouseEvent& e) {
  if (e.button() != Qt::LeftButton || drag_ == Drag::None) return false;
  pointerMoved(window_.pointerPoint(e));
  const Drag ended = drag_;
  drag_ = Drag::None;
  window_.unsetCursor();
  if (ended == Drag::Band) {
    band_->hide();
    zoomToRect(TDraw2DWindow::surfacePixel(pressAt_),
               TDraw2DWindow::surfacePixel(window_.surfacePoint(window_.pointerPoint(e))));
  }
  return true;
}

void TPlotExplorer::pointerLeft() {
  pointer_ = QPointF(-1, -1);
  if (coordinates_ != nullptr) coordinates_->hide();
}

bool TPlotExplorer::wheelTurned(QWheelEvent& e) {
  // One change at a time: a drag under way owns the view until it ends.
  if (drag_ == Drag::None) wheel(window_.pointerPoint(e), e.angleDelta().y());
  return true;
}

bool TPlotExplorer::keyPressed(QKeyEvent& e) {
  if (drag_ != Drag::None) return false;
  // A key bound with Shift (Shift+F10) first; other keys whatever Shift says.
  if ((e.modifiers() & Qt::ShiftModifier) && key(e.key(), e.modifiers() & ~Qt::KeypadModifier))
    return true;
  return key(e.key(), e.modifiers() & ~Qt::KeypadModifier & ~Qt::ShiftModifier);
}

bool TPlotExplorer::menuAsked(QContextMenuEvent& e) {
  contextMenu().popup(e.globalPos());
  return true;
}

}  // namespace paramcurve
