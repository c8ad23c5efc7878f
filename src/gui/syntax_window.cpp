/*
 * Builds the Equation Syntax window: a scrolling rich-text reference of the operators, functions,
 * number rules and every engine message with its meaning, and below it one button per example. A
 * button puts the example's texts into the panel and draws them through
 * TPanelControls::drawAsStep. The window is a top-level child of the panel widget. It is placed
 * once, on construction, and closing it only hides it.
 */
#include "gui/syntax_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/messages.h"
#include "gui/draw2d_window.h"
#include "gui/panel_controls.h"

namespace paramcurve {

namespace {

// The world window is a square from the one range text: with range "4", x and y both run from -4
// to 4. The parameter always starts at 0.
TSyntaxExample example(const char* name, const char* x, const char* y, const char* range,
                       const char* t2, const char* segments) {
  // The text is copied into a std::string so that "-" + edge joins strings; with a plain const
  // char* on the right, "-" + range would be pointer arithmetic.
  const std::string edge(range);
  return {name, TPanelTexts{.EditEq1 = x,
                            .EditEq2 = y,
                            .EditX1 = "-" + edge,
                            .EditX2 = edge,
                            .EditY1 = "-" + edge,
                            .EditY2 = edge,
                            .EditT1 = "0",
                            .EditT2 = t2,
                            .EditSeg = segments,
                            .CheckBox1 = true}};
}

// The reference label is rich text, so a message containing "<" or "&" would otherwise be read as
// markup.
QString escaped(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toHtmlEscaped();
}

}  // namespace

std::span<const TSyntaxExample> syntaxExamples() {
  // This is a function-local static, built on the first call and kept until exit. The example
  // buttons' lambdas hold references into it, so it outlives the window. The Spiral's "0,25" uses
  // the decimal comma that the reference allows.
  static const std::array<TSyntaxExample, 3> kExamples{
      example("Rose", "3*cos(4*t)*cos(t)", "3*cos(4*t)*sin(t)", "4", "6.2833", "400"),
      example("Spiral", "0,25*t*cos(t)", "0,25*t*sin(t)", "5", "18.85", "600"),
      example("Epicycloid", "4*cos(t)-cos(4*t)", "4*sin(t)-sin(4*t)", "6", "6.2833", "300"),
  };
  return kExamples;
}

QString syntaxReferenceHtml() {
  QString html = QStringLiteral(
      "<h3>Operators, from the tightest</h3>"
      "<table cellspacing='0' cellpadding='2'>"
      "<tr><td><b>SIN(&hellip;)</b></td><td>a function, its argument in brackets</td></tr>"
      "<tr><td><b>^</b></td><td>power, left to right: 2^3^2 = (2^3)^2 = 64</td></tr>"
      "<tr><td><b>* /</b></td><td>product and quotient, left to right</td></tr>"
      "<tr><td><b>-</b> (leading)</td><td>at the start or after &quot;(&quot;: negates the "
      "product that follows: -2^2 = -4, -2*3 = -6; a leading + is ignored</td></tr>"
      "<tr><td><b>+ -</b></td><td>sum and difference, left to right</td></tr>"
      "<tr><td><b>( )</b></td><td>brackets group</td></tr>"
      "</table>"
      "<h3>Functions</h3>"
      "<p>SIN, COS, TAN, ARCTAN, ARCSIN, ARCCOS, EXP, LN (natural logarithm), SQR (square), "
      "SQRT (square root), ABS, FA (factorial of a whole number)</p>"
      "<h3>Names and numbers</h3>"
      "<p><b>T</b> is the parameter, running from t from to t to; <b>PI</b> is "
      "3.141592653589793; X, Y, R, S, Z, K and N are 0 until set in their rows below the "
      "panel's fields. Letters may be small or capital.</p>"
      "<p>Numbers are digits with at most one decimal point, which may be written as a "
      "<b>decimal comma</b>: 2.5 and 2,5 are the same; no exponent (1E5 is not a number). "
      "No spaces; write 2*T, not 2T.</p>"
      "<h3>Messages</h3><table cellspacing='0' cellpadding='2'>");
  // The table gets one row per entry of kMessages, in its order, each with the text in bold and
  // its meaning beside it.
  for (const TMessage& m : kMessages) {
    html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(escaped(m.Text), escaped(m.Meaning));
  }
  html += QStringLiteral("</table>");
  return html;
}

TSyntaxWindow::TSyntaxWindow(TPanelControls& panel)
    : QWidget(&panel.panelWidget(), Qt::Window), panel_(panel) {
  setObjectName(QStringLiteral("EquationSyntax"));
  setWindowTitle(QStringLiteral("Equation Syntax"));
  // Its own window: the application's font, not the panel's small one.
  setFont(QApplication::font());
  // With deletion on close turned off, closing only hides the window, so the same object can be
  // shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* reference = new QLabel(syntaxReferenceHtml());
  reference->setObjectName(QStringLiteral("SyntaxReference"));
  reference->setTextFormat(Qt::RichText);
  reference->setWordWrap(true);
  // The text can be selected with the mouse, but it is not editable and has no link handling.
  reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
  reference->setMargin(6);
  auto* scroll = new QScrollArea;
  scroll->setWidget(reference);
  // A resizable widget makes the label take the viewport's width, so its word wrap follows the
  // scroll area rather than one long line.
  scroll->setWidgetResizable(true);

  auto* examples = new QGridLayout;
  examples->addWidget(new QLabel(QStringLiteral("<b>Examples</b>")), 0, 0, 1, 2);
  int row = 1;
  for (const TSyntaxExample& e : syntaxExamples()) {
    auto* use = new QPushButton(QString::fromLatin1(e.name));
    use->setObjectName(QStringLiteral("Example") + QString::fromLatin1(e.name));
    use->setToolTip(QStringLiteral("Put into the fields and draw"));
    // Each label shows only the equations and the t range; the x/y range and the segment count go
    // into the fields without being shown.
    auto* what = new QLabel(QStringLiteral("x = %1, y = %2, t from %3 to %4")
                                .arg(QString::fromLatin1(e.fields.EditEq1.c_str()),
                                     QString::fromLatin1(e.fields.EditEq2.c_str()),
                                     QString::fromLatin1(e.fields.EditT1.c_str()),
                                     QString::fromLatin1(e.fields.EditT2.c_str())));
    examples->addWidget(use, row, 0);
    examples->addWidget(what, row, 1);
    // The lambda captures e by reference, which is valid after the loop because e is an element of
    // the static array.
    connect(use, &QPushButton::clicked, this, [this, &e] { useExample(e); });
    ++row;
  }
  examples->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addLayout(examples);
  // The size is set before placing, because placeBesidePanel tests the window's current frame
  // size.
  resize(520, 440);
  placeBesidePanel();
}

// Beside the plot window when the screen has room there, else below both windows; where
// neither fits, the window manager decides. It never covers the two windows it explains.
void TSyntaxWindow::placeBesidePanel() {
  // Without a screen the window is not moved.
  const QScreen* screen = panel_.panelWidget().screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect plot = panel_.draw2DWindow().frameGeometry();
  const QRect panelFrame = panel_.panelWidget().frameGeometry();
  // The second spot is 11 pixels under the lower bottom edge: plot bottom 500 and panel bottom 620
  // give 631.
  const int below = std::max(plot.bottom(), panelFrame.bottom()) + 11;
  // The spots are tried in order, and the first that lies wholly within the available geometry and
  // overlaps neither window wins.
  for (const QPoint at :
       {QPoint(plot.right() + 11, plot.top()), QPoint(panelFrame.left(), below)}) {
    const QRect there(at, frameGeometry().size());
    if (room.contains(there) && !there.intersects(plot) && !there.intersects(panelFrame)) {
      move(at);
      return;
    }
  }
}

// The example's whole set of panel texts is handed to the panel, which draws it as one step.
void TSyntaxWindow::useExample(const TSyntaxExample& example) {
  panel_.drawAsStep(example.fields);
}

}  // namespace paramcurve
