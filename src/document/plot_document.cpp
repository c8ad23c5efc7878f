/*
 * Holds the plot's state and sends every change through one notification path. type, setFlag and
 * typeAll change only the typed texts, and they tell observers only when something really changed.
 * draw runs the Draw command on the live plane and model and keeps whatever came of it. step tries
 * texts on a copy of the model and on the back plane, and adopts texts, plane, model, picture and
 * history only when they drew; otherwise it reports a refusal. History moves first resolve a
 * target with moveTarget and then take a step, and every path ends in tell, which calls the
 * observers in the order they were added.
 */
#include "document/plot_document.h"

#include <exception>
#include <utility>

#include "panel/number_text.h"
#include "panel/start_up.h"

namespace paramcurve {

namespace {

// The Draw command observed; an exception of the program (the command never throws a fault)
// ends it like a fault, marked as thrown.
TDrawOutcome runDraw(TControl_Panel& model, const TPanelTexts& texts, TDraw2D& plane,
                     TDrawObserver& observer, bool& threw) {
  // Reset first, so a run that returns normally reports false whatever the caller's flag held.
  threw = false;
  try {
    return model.Param_Curve(texts, plane, &observer);
  } catch (const std::exception& e) {
    // An exception leaves no finished outcome, so one is built here as a Fault carrying the
    // exception's text.
    threw = true;
    TDrawOutcome outcome;
    outcome.kind = TDrawOutcome::Kind::Fault;
    outcome.Text = e.what();
    return outcome;
  }
}

TDrawDiagnosis placeOf(const TDrawOutcome& outcome, bool threw, const TDrawObserver& observer,
                       const TControl_Panel& model, const TDraw2D& plane) {
  // The observer holds no record of a run that threw, so the place carries only the outcome's kind
  // and text.
  if (threw) {
    TDrawDiagnosis d;
    d.Kind = outcome.kind;
    d.Text = outcome.Text;
    return d;
  }
  return DiagnoseDraw(outcome, observer, model, plane);
}

// A change without a run of the Draw command.
TDocumentNotice changeOnly(std::uint8_t changed) {
  TDocumentNotice notice;
  notice.Changed = changed;
  return notice;
}

}  // namespace

std::string FieldNameInText(TPanelField field) {
  // For a later curve, the part's name is borrowed from curve 1's matching field; curve 2's x
  // field reads "curve 2, " plus curve 1's x field name.
  if (!isLaterCurveField(field)) return std::string(fieldRow(field).accessibleName);
  return "curve " + std::to_string(curveOf(field)) + ", " +
         std::string(fieldRow(curveField(1, curvePartOf(field))).accessibleName);
}

std::string RefusalText(const TDrawOutcome& outcome, const TDrawDiagnosis& place) {
  std::string text = outcome.Text;
  // The full shape is "<field name>: <command text> (<meaning>)", with each bracket present only
  // when known.
  if (place.Field != TPanelField::None) {
    // The field's name is 8-bit text; every name in the table is ASCII.
    text = FieldNameInText(place.Field) + ": " + text;
  }
  if (!place.Meaning.empty()) text += " (" + place.Meaning + ")";
  return text;
}

TPlotDocument::TPlotDocument()
    : plane_(std::make_unique<TDraw2D>()), back_(std::make_unique<TDraw2D>()) {}

TPlotDocument::~TPlotDocument() = default;

void TPlotDocument::observe(Observer observer) {
  observers_.push_back(std::move(observer));
}

void TPlotDocument::tell(const TDocumentNotice& notice) {
  // By index: an observer may add another while it is told.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i](notice);
}

void TPlotDocument::type(TPanelField field, const std::string& text) {
  std::string& held = FieldText(typed_, field);
  // Returning before the notice means retyping the same text tells observers nothing and leaves
  // modified() as it was.
  if (held == text) return;
  held = text;
  tell(changeOnly(kTypedChanged));
}

void TPlotDocument::setFlag(TPanelField field, bool on) {
  bool& held = FieldFlag(typed_, field);
  if (held == on) return;
  held = on;
  tell(changeOnly(kTypedChanged));
}

void TPlotDocument::typeAll(const TPanelTexts& texts) {
  if (typed_ == texts) return;
  typed_ = texts;
  tell(changeOnly(kTypedChanged));
}

bool TPlotDocument::addCurve(std::size_t from) {
  // AddCurve works on a copy, so typed_ stays untouched when it refuses; typeAll then notifies at
  // most once.
  TPanelTexts texts = typed_;
  if (!AddCurve(texts, from)) return false;
  typeAll(texts);
  return true;
}

bool TPlotDocument::removeCurve(std::size_t curve) {
  TPanelTexts texts = typed_;
  if (!RemoveCurve(texts, curve)) return false;
  typeAll(texts);
  return true;
}

int TPlotDocument::pointsOnScreen() const {
  // After a failed Draw this is 0, even though model_.Steps may still hold points from an earlier
  // run.
  return picture_ && picture_->Outcome.kind == TDrawOutcome::Kind::Drawn ? model_.Steps.Points()
                                                                         : 0;
}

// The view the plane now holds, with the texts as typed that gave it.
TViewEntry TPlotDocument::entryOnScreen() const {
  TViewEntry entry;
  entry.View = {plane_->X1, plane_->X2, plane_->Y1, plane_->Y2};
  for (std::size_t i = 0; i < 4; ++i) entry.Texts[i] = FieldText(typed_, kScaleFields[i]);
  entry.Rest = ShareRest(typed_, history_.HasView() ? &history_.Current() : nullptr);
  return entry;
}

TDrawOutcome TPlotDocument::draw() {
  TDrawObserver observer;
  TPicture picture;
  picture.Texts = typed_;
  // This runs on model_ and the live plane, so even a failed run leaves both as it left them; the
  // picture is kept either way.
  picture.Outcome = runDraw(model_, typed_, *plane_, observer, picture.Threw);
  picture.Place = placeOf(picture.Outcome, picture.Threw, observer, model_, *plane_);
  picture_ = std::move(picture);

  TDocumentNotice notice{kPictureChanged, TDocumentRun::Draw, picture_->Outcome, picture_->Place,
                         picture_->Threw};
  // Only a run that drew restarts the history from the view now on the plane.
  if (notice.drew()) {
    history_.StartFrom(entryOnScreen());
    notice.Changed |= kHistoryChanged;
  }
  tell(notice);
  return picture_->Outcome;
}

std::optional<TStepRefused> TPlotDocument::step(const TPanelTexts& texts, TStepKind kind) {
  // The Draw command writes the plane and the panel's state: it runs on copies of both, which
  // are kept only when it drew.
  back_->TakeState(*plane_);
  TControl_Panel model = model_;
  TDrawObserver observer;
  bool threw = false;
  const TDrawOutcome outcome = runDraw(model, texts, *back_, observer, threw);
  // A refusal leaves typed_, plane_, model_, picture_ and the history untouched; observers get
  // only kRunRefused with the place of this run.
  if (outcome.kind != TDrawOutcome::Kind::Drawn) {
    TDocumentNotice notice{kRunRefused, TDocumentRun::Step,
                           outcome,     placeOf(outcome, threw, observer, model, *back_),
                           threw,       kind};
    TStepRefused refused{outcome, notice.Place, RefusalText(outcome, notice.Place)};
    tell(notice);
    return refused;
  }

  // Compared before the assignment, so the notice can say whether the typed texts moved.
  const bool typedChanged = typed_ != texts;
  typed_ = texts;
  // The drawn state moves onto the live plane; back_ is overwritten by the next step's TakeState.
  plane_->TakeState(*back_);
  model_ = std::move(model);
  // Only a run that drew reaches here, so the place is empty and Threw is false.
  picture_ = TPicture{texts, outcome, {}, false};
  if (kind == TStepKind::Back) {
    history_.SteppedBack();
  } else if (kind == TStepKind::Forward) {
    history_.SteppedForward();
  } else {
    const TViewEntry drawn = entryOnScreen();
    // A Moved step with no view in the history yet is recorded through Changed instead.
    if (kind == TStepKind::Moved && history_.HasView()) {
      history_.Moved(drawn);
    } else {
      history_.Changed(drawn);
    }
  }
  const std::uint8_t changed =
      kPictureChanged | kHistoryChanged | (typedChanged ? kTypedChanged : 0);
  TDocumentNotice notice = changeOnly(changed);
  notice.Run = TDocumentRun::Step;
  notice.Outcome = outcome;
  notice.Step = kind;
  tell(notice);
  return std::nullopt;
}

std::optional<TStepRefused> TPlotDocument::stepToView(const TView& view, TStepKind kind) {
  // The view is one of the picture on screen, whose pixels its texts are rounded to.
  const TImage& image = plane_->Image1;
  // Before anything is drawn the image has no size, so both dimensions fall back to kSurfaceSize.
  const auto texts = ViewTexts(view, image.Width > 0 ? image.Width : kSurfaceSize,
                               image.Height > 0 ? image.Height : kSurfaceSize);
  // This refusal happens before any run, so it carries no outcome and observers are not told.
  if (!texts) {
    TStepRefused refused;
    refused.Text = "the fields cannot hold this window";
    return refused;
  }
  // The other texts as they are typed: a gesture draws what the panel says.
  TPanelTexts fields = typed_;
  const std::string* scale[] = {&texts->X1, &texts->X2, &texts->Y1, &texts->Y2};
  for (std::size_t i = 0; i < 4; ++i) FieldText(fields, kScaleFields[i]) = *scale[i];
  return step(fields, kind);
}

const TViewEntry* TPlotDocument::moveTarget(TMove move) const {
  switch (move) {
    case TMove::Back:
      return history_.Previous();
    case TMove::Forward:
      return history_.Next();
    case TMove::Home:
      // With no view, or when the current entry already has Home's texts, there is nowhere to go,
      // so null is returned.
      if (!history_.HasView() || history_.Current().SameTexts(history_.Home())) return nullptr;
      return &history_.Home();
  }
  return nullptr;
}

std::optional<TStepRefused> TPlotDocument::move(TMove move) {
  const TViewEntry* target = moveTarget(move);
  if (target == nullptr) return std::nullopt;
  // Indexed by TMove's order (Back, Forward, Home), so Home becomes a New step; reordering TMove
  // would break this table.
  constexpr TStepKind kKinds[] = {TStepKind::Back, TStepKind::Forward, TStepKind::New};
  // The entry's texts are copied before the step, which changes the history they lie in.
  return step(target->Whole(), kKinds[static_cast<std::size_t>(move)]);
}

bool TPlotDocument::moved(TMove m, std::optional<TStepRefused>* refused) {
  // Checked first because move also returns empty when there is no target, which would otherwise
  // read as a step that drew.
  if (moveTarget(m) == nullptr) return false;
  std::optional<TStepRefused> r = move(m);
  const bool drew = !r;
  if (refused != nullptr) *refused = std::move(r);
  return drew;
}

bool TPlotDocument::stepBack(std::optional<TStepRefused>* refused) {
  return moved(TMove::Back, refused);
}

bool TPlotDocument::stepForward(std::optional<TStepRefused>* refused) {
  return moved(TMove::Forward, refused);
}

bool TPlotDocument::goHome(std::optional<TStepRefused>* refused) {
  return moved(TMove::Home, refused);
}

void TPlotDocument::savedAs(const std::string& path) {
  path_ = path;
  // saved_ now equals typed_, so modified() is false until the next change of the texts.
  saved_ = typed_;
  tell(changeOnly(kFileChanged));
}

}  // namespace paramcurve
