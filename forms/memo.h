// The multi-line text box: lines in, lines out, the caret and scrolling, as a classic edit box offers them.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent);

  QWidget* Widget() override { return this; }

  QStringList Lines() const;
  void SetLines(const std::vector<std::string>& lines);

  // Between BeginUpdate and EndUpdate, Clear and Add collect the lines and EndUpdate shows them in one
  // change of the box; outside, each changes the box at once. Adding leaves the caret after the last line.
  void BeginUpdate();
  void EndUpdate();
  void Clear();
  void Add(const std::string& line);

  // The caret as a character offset from the start, with nothing selected.
  int SelStart() const;
  void SetSelStart(int position);
  // Scrolls the box so that the caret is in view.
  void ScrollCaret();

 protected:
  void Configure(const ControlDefinition& definition, const ScreenMetrics& metrics) override;
  Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const override;

 private:
  void Show(const QStringList& lines);

  int updateDepth_ = 0;
  QStringList pending_;
};

}  // namespace forms
