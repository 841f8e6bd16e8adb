// The controls' behaviour: alignment, the picture, the button's keys, the text box's lines, the clickable text.
#include "forms/controls.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextCursor>

#include "forms/jpeg_decoder.h"

namespace forms {
namespace {

// Enter, Return and (for the clickable text) Space with no modifier but the keypad's own.
bool IsActivationKey(const QKeyEvent* event, bool spaceToo) {
  const int key = event->key();
  const bool activation = key == Qt::Key_Return || key == Qt::Key_Enter || (spaceToo && key == Qt::Key_Space);
  return activation && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void AlignControls(QWidget* container) {
  QRect free = container->contentsRect();
  std::vector<QWidget*> clients;
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    auto* control = dynamic_cast<TControl*>(child);
    if (widget == nullptr || control == nullptr) continue;
    if (control->align == Align::Bottom) {
      const int height = widget->height();
      widget->setGeometry(free.left(), free.bottom() + 1 - height, free.width(), height);
      free.setBottom(free.bottom() - height);
    } else if (control->align == Align::Client) {
      clients.push_back(widget);
    }
  }
  for (QWidget* widget : clients) widget->setGeometry(free);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  AlignControls(this);
}

bool TJPEGImage::LoadFromData(const QByteArray& data) {
  const DecodedPicture decoded =
      DecodeJpeg(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
  if (decoded.empty()) {
    image_ = QImage();
    return false;
  }
  // Held in the format windows are drawn in, so that painting it never converts it.
  image_ =
      QImage(decoded.rgb.data(), decoded.width, decoded.height, qsizetype{decoded.width} * 3, QImage::Format_RGB888)
          .convertToFormat(QImage::Format_RGB32);
  return !image_.isNull();
}

bool TJPEGImage::LoadFromResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    image_ = QImage();
    return false;
  }
  return LoadFromData(file.readAll());
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::ShowPicture(const TJPEGImage& picture, QSize displaySize, bool autoSize) {
  picture_ = picture;
  displaySize_ = displaySize;
  if (autoSize) resize(displaySize);
  RenderScaled();
  update();
}

void TImage::RenderScaled() {
  scaled_ = QImage();
  if (picture_.Empty() || displaySize_.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  const QSize devicePixels = (QSizeF(displaySize_) * ratio).toSize();
  scaled_ = devicePixels == picture_.Image().size()
                ? picture_.Image()
                : picture_.Image().scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled_.setDevicePixelRatio(ratio);
}

void TImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The screen may have changed its pixel ratio since the picture was last drawn.
  if (!scaled_.isNull() && !qFuzzyCompare(scaled_.devicePixelRatio(), devicePixelRatioF())) RenderScaled();
}

void TImage::paintEvent(QPaintEvent*) {
  if (scaled_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), scaled_);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void TButton::keyPressEvent(QKeyEvent* event) {
  if (IsActivationKey(event, false)) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab moves on to the next control instead of typing a tab into the box.
  setTabChangesFocus(true);
  // Text runs as close to the frame as in a classic edit box: boxes were sized for lines that just fit,
  // such as the solutions' separator in its narrow box.
  document()->setDocumentMargin(0.5);
}

QStringList TMemo::Lines() const {
  QStringList lines;
  const QTextDocument* text = document();
  if (text->isEmpty()) return lines;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) lines.push_back(block.text());
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text.push_back(QString::fromStdString(line));
  setPlainText(text.join(QLatin1Char('\n')));
}

void TMemo::BeginUpdate() {
  if (updateDepth_++ == 0) pending_ = Lines();
}

void TMemo::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  Show(pending_);
  pending_.clear();
}

void TMemo::Clear() {
  if (updateDepth_ > 0) {
    pending_.clear();
  } else {
    clear();
  }
}

void TMemo::Add(const std::string& line) {
  const QString text = QString::fromStdString(line);
  if (updateDepth_ > 0) {
    pending_.push_back(text);
    return;
  }
  if (document()->isEmpty()) {
    setPlainText(text);
  } else {
    appendPlainText(text);
  }
  moveCursor(QTextCursor::End);
}

void TMemo::Show(const QStringList& lines) {
  setPlainText(lines.join(QLatin1Char('\n')));
  moveCursor(QTextCursor::End);
}

int TMemo::SelStart() const { return textCursor().selectionStart(); }

void TMemo::SetSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
  setTextCursor(cursor);
}

void TMemo::ScrollCaret() {
  ensureCursorVisible();
  // At the first character the first line shows in full, not just the caret's own row.
  if (textCursor().position() == 0) verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TStaticText::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
  if (IsActivationKey(event, true)) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

QRect TStaticText::TextArea() const {
  // Wider than the control where the text is: a centred text is then cut evenly on both sides, where
  // the label would start it at the left edge and cut only its end.
  const QRect area = contentsRect();
  const int overflow = fontMetrics().horizontalAdvance(text()) - area.width();
  if (overflow <= 0 || !(alignment() & Qt::AlignHCenter)) return area;
  return area.adjusted(-(overflow + 1) / 2, 0, overflow - (overflow + 1) / 2, 0);
}

void TStaticText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = TextArea();
  style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
  if (!hasFocus()) return;
  // Keyboard users see where the focus is: a focus frame around the text itself.
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const QRect text = fontMetrics().boundingRect(area, int(alignment()), this->text());
  option.rect = text.adjusted(-3, 0, 3, 0).intersected(rect().adjusted(0, 0, -1, -1));
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace forms
