// The plot document: the one owner of the plot, toolkit-free. It holds the texts as typed (the
// panel's 8-bit bytes), the plane with the panel's state of its last Draw, the texts of the
// picture on screen, the history of the plot window's steps and the open plot file's state.
// The windows are views of it: what they type goes in through it, and each feature that shows
// or keeps the picture (the description, the trace, the sound, the exports) reads the picture
// on screen from it rather than from the edits, so that a text typed but not drawn changes
// nothing but the texts until something draws.
//
// Every change is told to the observers in one notification, which carries what changed and,
// for a run of the Draw command, its outcome and the place where it failed, read from the
// observer of that very run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"
#include "panel/view.h"
#include "panel/view_history.h"

namespace paramcurve {

// What a notification says changed, a bit each.
enum TDocumentChange : std::uint8_t {
  kTypedChanged = 1,    // the texts as typed
  kPictureChanged = 2,  // the plane, and with it the picture on screen and its texts
  kHistoryChanged = 4,  // the steps back or the view a step returns to
  kFileChanged = 8,     // the plot file's path or its saved texts
  kRunRefused = 16,     // a step ran the Draw command and was refused: nothing else changed
};

// How a run of the Draw command came about.
enum class TDocumentRun : std::uint8_t {
  None,  // no Draw ran (typing, a file saved)
  Draw,  // a click of "Draw": the texts as typed, on the plane itself
  Step,  // a step of the history: tried on a back plane, kept only when it drew
};

// How a step stands in the history.
enum class TStepKind : std::uint8_t {
  New,      // a step of its own: the picture before it is a step back
  Moved,    // the further course of the step drawn last (a drag, a slider's drag, an animation)
  Back,     // the step back itself
  Forward,  // a step forward again, to where a step back left
};

struct TDocumentNotice {
  std::uint8_t Changed = 0;  // TDocumentChange bits
  TDocumentRun Run = TDocumentRun::None;
  // The run's outcome and, when it did not draw, where it failed; both of that very run.
  TDrawOutcome Outcome;
  TDrawDiagnosis Place;
  // A Draw that ended with an exception of the program rather than an outcome (its text is the
  // Outcome's text).
  bool Threw = false;
  // A step's place in the history (Run is Step).
  TStepKind Step = TStepKind::New;

  bool changed(TDocumentChange what) const { return (Changed & what) != 0; }
  bool drew() const {
    return Run != TDocumentRun::None && Outcome.kind == TDrawOutcome::Kind::Drawn;
  }
};

// A step that did not draw: the Draw command's outcome and place, and what a note says of it
// (UTF-8: the field where it failed, the text, the text's English meaning where known).
struct TStepRefused {
  TDrawOutcome Outcome;
  TDrawDiagnosis Place;
  std::string Text;
};

// The picture on screen: the texts of the last Draw run on the plane and how it ended.
struct TPicture {
  TPanelTexts Texts;
  TDrawOutcome Outcome;
  TDrawDiagnosis Place;
  bool Threw = false;
};

class TPlotDocument {
 public:
  using Observer = std::function<void(const TDocumentNotice&)>;

  TPlotDocument();
  ~TPlotDocument();
  TPlotDocument(const TPlotDocument&) = delete;
  TPlotDocument& operator=(const TPlotDocument&) = delete;

  // Observers are told in the order they were added, each of every change.
  void observe(Observer observer);

  // --- The texts as typed -------------------------------------------------------------------
  const TPanelTexts& typed() const { return typed_; }
  // A field typed into (or a flag set): only the texts change, and with them whether the file
  // is modified. Nothing is told when the text is the one held.
  void type(TPanelField field, const std::string& text);
  void setFlag(TPanelField field, bool on);
  // Every field at once (an example put into the fields, a file opened before the first Draw).
  void typeAll(const TPanelTexts& texts);
  // A curve added after the last with the texts of curve `from` (AddCurve), or a curve removed
  // with the later ones renumbered (RemoveCurve): typed like any other change of the texts.
  // False, with nothing changed, where the plot cannot take it.
  bool addCurve(std::size_t from);
  bool removeCurve(std::size_t curve);

  // --- The plane and the picture on screen --------------------------------------------------
  TDraw2D& plane() { return *plane_; }
  const TDraw2D& plane() const { return *plane_; }
  TControl_Panel& model() { return model_; }
  const TControl_Panel& model() const { return model_; }
  // The picture on screen; none before the first Draw.
  const std::optional<TPicture>& picture() const { return picture_; }
  // The texts of the picture on screen, none before the first Draw.
  const TPanelTexts* pictureTexts() const { return picture_ ? &picture_->Texts : nullptr; }
  // The points of the curve on screen: those of a Draw that drew, 0 otherwise.
  int pointsOnScreen() const;

  // A click of "Draw": the texts as typed on the plane itself, kept whatever came of it. A Draw
  // that drew starts a new history from its view.
  TDrawOutcome draw();
  // A step: these texts drawn on a back plane, taken over (texts, plane, history) only when
  // they drew. Empty when it drew.
  std::optional<TStepRefused> step(const TPanelTexts& texts, TStepKind kind);
  // A step to another view: the texts as typed with the view's four scale texts.
  std::optional<TStepRefused> stepToView(const TView& view, TStepKind kind);

  // --- The history --------------------------------------------------------------------------
  const TViewHistory& history() const { return history_; }
  // The moves through the history: a step back, a step forward again (redo), and the view of
  // the last click of Draw. Where a move goes; none when there is nothing to go to.
  enum class TMove : std::uint8_t { Back, Forward, Home };
  const TViewEntry* moveTarget(TMove move) const;
  // A move as a step of its kind (Home is a step of its own). Empty when it drew, or when there
  // was nothing to go to (moveTarget tells which).
  std::optional<TStepRefused> move(TMove move);
  // Each move, false when there is none to take or it did not draw (the refusal, if any, in
  // `refused`).
  bool stepBack(std::optional<TStepRefused>* refused = nullptr);
  bool stepForward(std::optional<TStepRefused>* refused = nullptr);
  bool goHome(std::optional<TStepRefused>* refused = nullptr);

  // --- The plot file ------------------------------------------------------------------------
  // The open file's name as the file system spells it, "" when none is open.
  const std::string& path() const { return path_; }
  const std::optional<TPanelTexts>& saved() const { return saved_; }
  // Whether a file is open and the texts as typed differ from what it holds.
  bool modified() const { return saved_.has_value() && *saved_ != typed_; }
  // The texts as typed were written to (or read from) the file at path.
  void savedAs(const std::string& path);

 private:
  bool moved(TMove move, std::optional<TStepRefused>* refused);
  TViewEntry entryOnScreen() const;
  void tell(const TDocumentNotice& notice);

  TPanelTexts typed_;
  TControl_Panel model_;
  std::unique_ptr<TDraw2D> plane_;
  // The plane a step is tried on.
  std::unique_ptr<TDraw2D> back_;
  std::optional<TPicture> picture_;
  TViewHistory history_;
  std::string path_;
  std::optional<TPanelTexts> saved_;
  std::vector<Observer> observers_;
};

// A field's name in a sentence: its accessible name, but a later curve's text as "curve 2, x
// equation", the curve first, so that a reader hears which curve before what of it.
std::string FieldNameInText(TPanelField field);

// What a note says of a refused step: the field's name where the place is known, the command's
// text, and the text's English meaning where it has one (UTF-8).
std::string RefusalText(const TDrawOutcome& outcome, const TDrawDiagnosis& place);

}  // namespace paramcurve
