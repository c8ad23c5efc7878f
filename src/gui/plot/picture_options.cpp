#include "gui/plot/picture_options.h"

#include <QAction>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/window_actions.h"

namespace paramcurve {

namespace {

struct TOptionEntry {
  TWindowAction action;
  TPanelField flag;
};
constexpr TOptionEntry kOptionEntries[] = {
    {TWindowAction::ShowGrid, TPanelField::Grid},
    {TWindowAction::DrawDefinedParts, TPanelField::DefinedParts},
};

}  // namespace

TPictureOptions::TPictureOptions(TPanelControls& panel) : panel_(panel) {
  TActionBoard& actions = panel_.actions();
  for (const TOptionEntry& entry : kOptionEntries) {
    actions.bind(entry.action, [this, flag = entry.flag] { toggle(flag); });
    actions.action(entry.action)->setCheckable(true);
  }
  showChecks();
  panel_.document().observe([this](const TDocumentNotice& notice) { follow(notice); });
}

TPictureOptions::~TPictureOptions() = default;

void TPictureOptions::toggle(TPanelField flag) {
  TPanelTexts fields = panel_.readFields();
  FieldFlag(fields, flag) = !FieldFlag(fields, flag);
  panel_.drawAsStep(fields);
  // A refused step leaves the texts as they were, and a Draw's box may have come between: the
  // entry shows what the texts now say, not what the click asked.
  showChecks();
}

QString TPictureOptions::noteText() const {
  return panel_.draw2DWindow().notes().noteOf(this);
}

// The entries show the texts as typed, as the panel's "Show Axes" does: an opened file or a
// step back checks them too.
void TPictureOptions::showChecks() {
  const TPanelTexts& typed = panel_.document().typed();
  for (const TOptionEntry& entry : kOptionEntries) {
    if (QAction* action = panel_.actions().action(entry.action))
      action->setChecked(FieldFlag(typed, entry.flag));
  }
}

void TPictureOptions::follow(const TDocumentNotice& notice) {
  if (notice.changed(kTypedChanged)) showChecks();
  if (!notice.changed(kPictureChanged)) return;
  // The note tells of the picture on screen: each new picture shows its own, or none.
  TNoteArea& notes = panel_.draw2DWindow().notes();
  const std::string note = notice.drew() ? LeftOutNote(notice.Outcome) : std::string();
  if (note.empty()) {
    notes.hideNote(this);
    return;
  }
  const QString text = fromUtf8(note);
  notes.showNote(this, text);
  emit noted(text);
}

}  // namespace paramcurve
