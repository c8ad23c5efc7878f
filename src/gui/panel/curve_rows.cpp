/*
 * Builds the panel's per-curve rows and keeps them in step with the panel texts. The constructor
 * makes all kMaxCurves rows, hidden, as children of the panel, and ties each control's signal to a
 * signal carrying the curve's number counted from 1. show() then sets shown_ from the texts' curve
 * count, creates or deletes the captions, and fills each visible row with its signals blocked, so
 * only the user's choices are reported. height() and the position of "Add Curve" both follow
 * shown_. mark() checks a number button in the exclusive group.
 */
#include "gui/panel/curve_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include "gui/shared/accessibility.h"
#include "gui/shared/panel_controls.h"
#include "plane/bitmap.h"

namespace paramcurve {
namespace {

// A line of captions over the columns, then a row a curve, then "Add Curve". The panel is 183
// wide, as the form made it; the columns keep to it.
constexpr int kCaptionHeight = 18;
constexpr int kRowHeight = 26;
constexpr int kAddHeight = 30;
constexpr int kNumberLeft = 13, kNumberWidth = 24;
constexpr int kColourLeft = 39, kColourWidth = 90;
constexpr int kHiddenLeft = 134;
constexpr int kRemoveLeft = 155, kRemoveWidth = 24;

// `what` is appended right after the number with no separator, so an empty `what` gives just
// "curve 3".
QString spoken(std::size_t curve, const char* what) {
  return QStringLiteral("curve %1%2").arg(curve).arg(QString::fromLatin1(what));
}

// A swatch of the colour beside its name, so that the list shows what each name draws.
QIcon swatch(std::uint8_t index) {
  // The palette is built once, on the first call; `index` must fall inside the table.
  static const TColorTable palette = FixedPalette();
  const TRGBQuad& c = palette[index];
  QPixmap pixmap(12, 12);
  pixmap.fill(QColor(c.rgbRed, c.rgbGreen, c.rgbBlue));
  return QIcon(pixmap);
}

QLabel* caption(QWidget& panel, const char* objectName, std::string_view text, int left, int top) {
  auto* label = new QLabel(fromEngineText(text), &panel);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setTextFormat(Qt::PlainText);
  // Each caption is a fixed 60 wide and two pixels shorter than the caption line, so it stays
  // inside its band.
  label->setGeometry(left, top, 60, kCaptionHeight - 2);
  label->hide();
  return label;
}

}  // namespace

// The panel is the QObject parent, so this object lives and dies with the panel, as all the
// widgets it makes do.
TCurveRows::TCurveRows(QWidget& panel, int top) : QObject(&panel), panel_(panel), top_(top) {
  numbers_ = new QButtonGroup(this);
  numbers_->setExclusive(true);
  for (std::size_t k = 1; k <= kMaxCurves; ++k) {
    Row& r = rows_[k - 1];
    // Rows stack below the caption line; for example, curve 3 stands at top_ + 18 + 2 * 26 = top_
    // + 70.
    const int y = top_ + kCaptionHeight + static_cast<int>(k - 1) * kRowHeight;
    r.number = new QPushButton(QString::number(k), &panel);
    r.number->setObjectName(QStringLiteral("CurveButton%1").arg(k));
    r.number->setAccessibleName(spoken(k, ""));
    r.number->setCheckable(true);
    r.number->setAutoDefault(false);
    r.number->setGeometry(kNumberLeft, y, kNumberWidth, 23);
    // The group's ids are the curve numbers from 1, the same numbering every signal here uses.
    numbers_->addButton(r.number, static_cast<int>(k));

    const TFieldRow& colourRow = fieldRow(curveField(k, TCurvePart::Colour));
    r.colour = new QComboBox(&panel);
    r.colour->setObjectName(fromEngineText(colourRow.objectName));
    r.colour->setAccessibleName(fromEngineText(colourRow.accessibleName));
    for (const TCurveColour& c : kCurveColours)
      r.colour->addItem(swatch(c.Index), fromEngineText(c.Name));
    r.colour->setGeometry(kColourLeft, y, kColourWidth, 23);
    readComboValue(r.colour);

    const TFieldRow& hiddenRow = fieldRow(curveField(k, TCurvePart::Hidden));
    r.hidden = new QCheckBox(&panel);
    r.hidden->setObjectName(fromEngineText(hiddenRow.objectName));
    r.hidden->setAccessibleName(fromEngineText(hiddenRow.accessibleName));
    r.hidden->setGeometry(kHiddenLeft, y + 2, 18, 19);

    r.remove = new QPushButton(QStringLiteral("\u2715"), &panel);
    r.remove->setObjectName(QStringLiteral("RemoveCurve%1").arg(k));
    r.remove->setAccessibleName(QStringLiteral("remove curve %1").arg(k));
    r.remove->setToolTip(QStringLiteral("Remove curve %1").arg(k));
    r.remove->setAutoDefault(false);
    r.remove->setGeometry(kRemoveLeft, y, kRemoveWidth, 23);

    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.colour),
                       static_cast<QWidget*>(r.hidden), static_cast<QWidget*>(r.remove)})
      w->hide();

    const int curve = static_cast<int>(k);
    connect(r.number, &QPushButton::clicked, this, [this, curve] { emit selectClicked(curve); });
    // Whatever chooses (the list, a key, a screen reader), not what show() puts there.
    connect(r.colour, &QComboBox::currentIndexChanged, this, [this, curve](int index) {
      emit colourChosen(curve,
                        fromEngineText(kCurveColours.at(static_cast<std::size_t>(index)).Name));
    });
    connect(r.hidden, &QCheckBox::toggled, this,
            [this, curve](bool on) { emit hiddenToggled(curve, on); });
    connect(r.remove, &QPushButton::clicked, this, [this, curve] { emit removeClicked(curve); });
  }
  add_ = new QPushButton(QStringLiteral("Add Curve"), &panel);
  add_->setObjectName(QStringLiteral("AddCurveButton"));
  add_->setAccessibleName(QStringLiteral("Add Curve"));
  add_->setAutoDefault(false);
  add_->hide();
  connect(add_, &QPushButton::clicked, this, [this] { emit addClicked(); });
}

TCurveRows::~TCurveRows() = default;

int TCurveRows::height() const {
  // For example, three rows give 18 + 3 * 26 + 30 = 126; with a single curve the rows take no
  // height at all.
  return shown_ == 0 ? 0 : kCaptionHeight + static_cast<int>(shown_) * kRowHeight + kAddHeight;
}

void TCurveRows::show(const TPanelTexts& texts) {
  const std::size_t count = CurveCount(texts);
  // A count of one or zero shows no rows, so the panel keeps its single-curve form.
  shown_ = count > 1 ? count : 0;
  // The captions are made with the rows and go with them: until then the panel holds no caption
  // over the place where the parameters' rows stand.
  if (shown_ > 0 && colourLabel_ == nullptr) {
    // The captions are created only the first time rows show, and deleted again when the rows go;
    // the "hidden" caption starts 8 pixels left of its check box.
    colourLabel_ = caption(panel_, "LabelColour", kCurvePartLabels[5], kColourLeft, top_);
    hiddenLabel_ = caption(panel_, "LabelHidden", kCurvePartLabels[6], kHiddenLeft - 8, top_);
    colourLabel_->show();
    hiddenLabel_->show();
  } else if (shown_ == 0 && colourLabel_ != nullptr) {
    delete colourLabel_;
    delete hiddenLabel_;
    colourLabel_ = hiddenLabel_ = nullptr;
  }
  for (std::size_t k = 1; k <= kMaxCurves; ++k) {
    const Row& r = rows_[k - 1];
    const bool visible = k <= shown_;
    if (visible) {
      // The blockers keep setCurrentIndex and setChecked from emitting colourChosen or
      // hiddenToggled, so showing texts never looks like a user's choice.
      const QSignalBlocker quietColour(r.colour), quietHidden(r.hidden);
      const std::string& name = CurveText(texts, k, TCurvePart::Colour);
      const TCurveColour* colour = curveColourNamed(name);
      // A colour name that isn't in the list falls back to that curve's default colour.
      if (colour == nullptr) colour = &defaultCurveColour(k);
      // The pointer difference gives the item index, because the combo holds kCurveColours in the
      // same order.
      r.colour->setCurrentIndex(static_cast<int>(colour - kCurveColours.data()));
      r.hidden->setChecked(CurveHidden(texts, k));
      // The last remaining curve cannot go; with rows showing there are always two.
      r.remove->setEnabled(count > 1);
    }
    for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.colour),
                       static_cast<QWidget*>(r.hidden), static_cast<QWidget*>(r.remove)})
      w->setVisible(visible);
  }
  // The button goes just below the last row; with three rows it lands at top_ + 18 + 78 + 3 = top_
  // + 99.
  add_->setGeometry(kNumberLeft, top_ + kCaptionHeight + static_cast<int>(shown_) * kRowHeight + 3,
                    90, 24);
  add_->setVisible(shown_ > 0);
  // At kMaxCurves curves there is no room for another, so "Add Curve" is disabled.
  add_->setEnabled(count < kMaxCurves);
}

void TCurveRows::mark(std::size_t curve) {
  // Curve numbers out of range are ignored; the exclusive group unchecks the previously marked
  // button.
  if (curve >= 1 && curve <= kMaxCurves) rows_[curve - 1].number->setChecked(true);
}

QList<QWidget*> TCurveRows::focusOrder() const {
  QList<QWidget*> order;
  // The order lists all kMaxCurves rows, whether they show or not, followed by "Add Curve".
  for (const Row& r : rows_) order << r.number << r.colour << r.hidden << r.remove;
  order << add_;
  return order;
}

}  // namespace paramcurve
