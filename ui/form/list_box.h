#pragma once
// A list box as the watch uses it: lines appended at the end and selected,
// each line keeping the bytes it was made from, and a double-click anywhere
// in the box reported as one event. A line wider than the box shows whole in
// a tooltip, and a horizontal scroll bar reaches its end. A bound, where
// set, keeps only the newest lines.

#include <QByteArray>
#include <QListWidget>
#include <functional>
#include <optional>

namespace umbra::ui {

class TListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TListBox(QWidget* parent = nullptr);

  // Appends a line showing `text` on one row (a line break in it shows as a
  // blank), keeping `original` (the line's own bytes), selects it and scrolls it into view (when control returns to the
  // event loop, so that many appends in a row scroll once).
  void AppendAndSelect(const QString& text, const QByteArray& original);
  // The same for a line about a number (its GBK bytes), whose name the
  // line's tooltip tells.
  void AppendAndSelect(const QString& text, const QByteArray& original, const QByteArray& number);

  // What a number is called, for the tooltips; empty for a number without
  // a name. None until set.
  using NameOf = std::function<QString(const QByteArray& number)>;
  void SetNameOf(NameOf nameOf) { nameOf_ = std::move(nameOf); }

  // At most `lines` lines: the oldest leave as new ones come, once control
  // returns to the event loop (so a scan's lines go in one removal). No bound
  // until set.
  void SetMostLines(int lines) { mostLines_ = lines; }

  // The selected line's own bytes; nothing when no line is selected.
  std::optional<QByteArray> SelectedOriginal() const;

 signals:
  // A double-click on the box, on a line or on the empty space below them.
  void DblClick();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void ScrollToSelected();
  // The width a line takes in the box, its margins included.
  int LineWidth(const QString& shown) const;

  void DropOldestBeyondBound();

  // The tooltip of a line: its number's name, and the line whole where it
  // is wider than the box.
  QString ToolTipOf(const QListWidgetItem& item) const;

  NameOf nameOf_;
  int mostLines_ = 0;  // 0: no bound
  bool scrollPending_ = false;
  int widestLine_ = 0;
  bool widthGrew_ = false;
};

}  // namespace umbra::ui
