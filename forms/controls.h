// The controls a window is built from, each a thin Qt widget with what the window's definition asks of it.
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "forms/definition.h"

namespace forms {

// What every control carries from its definition besides its widget.
class TControl {
 public:
  virtual ~TControl() = default;

  Align align = Align::None;
  std::optional<int> tabOrder;
};

// Lays out a container's aligned children: bottom ones along the lower edge in creation order, then
// client-aligned ones over what is left. Children aligned to nothing keep their place and size.
void AlignControls(QWidget* container);

class TPanel : public QFrame, public TControl {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// A JPEG picture: the encoded bytes, decoded once into pixels.
class TJPEGImage {
 public:
  // Returns false, leaving the picture empty, when the data is not a whole, sound JPEG.
  bool LoadFromData(const QByteArray& data);
  bool LoadFromResource(const QString& path);

  const QImage& Image() const { return image_; }
  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

 private:
  QImage image_;
};

class TImage : public QWidget, public TControl {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent);

  const TJPEGImage& Picture() const { return picture_; }
  // Shows the picture smoothly scaled to `displaySize` widget pixels, becoming that size with autoSize.
  // It is drawn at the screen's device pixels, so it stays sharp where widget pixels are scaled.
  void ShowPicture(const TJPEGImage& picture, QSize displaySize, bool autoSize);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RenderScaled();

  TJPEGImage picture_;
  QSize displaySize_;
  QImage scaled_;
};

class TButton : public QPushButton, public TControl {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent);

 protected:
  // A focused button answers Enter as well as Space, as buttons on other desktops do.
  void keyPressEvent(QKeyEvent* event) override;
};

class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent);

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

 private:
  void Show(const QStringList& lines);

  int updateDepth_ = 0;
  QStringList pending_;
};

class TStaticText : public QLabel, public TControl {
  Q_OBJECT

 public:
  explicit TStaticText(QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the text is drawn.
  QRect TextArea() const;

  bool pressed_ = false;
};

}  // namespace forms
