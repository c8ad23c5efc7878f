// The small labels of the windows: the pointer's coordinates over the plot, and each window's
// one note area, which says why something asked for did not happen or what is wrong now (a
// refused view change, an animation that stopped, a sound that could not play, a parameter's
// refused step). A note is shown whole, never over the picture, and stays until what it says
// changes: whoever showed it takes it away. A screen reader is told of it once, through the
// notification, by whoever showed it: the area itself is a plain label and says nothing when it
// shows.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class QWidget;

namespace paramcurve {

// A hidden label over the window with this object name and style sheet.
QLabel* overlayLabel(QWidget& window, const char* name, const char* style);

// The note area of a window: red on pale red, its words wrapped to its width, as high as its
// text needs. It holds one note at a time, that of the part of the program that showed it last;
// another part's note, or its taking away, leaves it alone.
class TNoteArea final : public QLabel {
  Q_OBJECT
 public:
  // `owner` below is whoever shows or takes away a note (the view, the animation, the sound).
  using Owner = const void*;

  TNoteArea(QWidget& window, const char* name);

  // The window places the area and grows to hold it whenever its height changes.
  std::function<void()> resized;

  // Shows this note of the owner, in place of whatever note was shown.
  void showNote(Owner owner, const QString& text);
  // Takes the owner's note away; another owner's note stays.
  void hideNote(Owner owner);
  // The owner's note while it shows, "" otherwise.
  QString noteOf(Owner owner) const;
  // The height the area takes at this width: its wrapped text whole, 0 while hidden.
  int heightAt(int width) const;

 protected:
  // The area takes the pointer's events itself: a press or a turn of the wheel over a note is
  // no gesture over the picture (the context menu is still the window's), and the pointer
  // over it has left the window's picture.
  bool event(QEvent* event) override;

 private:
  Owner owner_ = nullptr;
};

}  // namespace paramcurve
