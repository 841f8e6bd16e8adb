// Each edit of a text box reported to screen readers with the text it removed.
#include "accessibility/text_changes.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace accessibility {

TextChanges::TextChanges(QPlainTextEdit* box) : QObject(box), box_(box) {
  auto* document = new QTextDocument(box);
  document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  // Laid out as the box's first document is, for the box's own screen in the box's font: the box is told of
  // a change of its font, not of the font it was made with.
  document->documentLayout()->setPaintDevice(box->viewport());
  document->setDefaultFont(box->font());
  // Connected before the box takes the document, so that this hears of each edit before the box's own
  // report of it is made, and again after it.
  connect(document, &QTextDocument::contentsChange, this, &TextChanges::Before);
  box->setDocument(document);
  connect(document, &QTextDocument::contentsChange, this, [this] { standing_ = false; });
}

void TextChanges::Before(int position, int removed, int added) {
  const QString before = std::exchange(text_, box_->toPlainText());
  // A whole new text counts one character more than it removes and adds, the paragraph that ends it.
  const QString gone = before.mid(position, removed);
  // Reported whether or not a screen reader listens: Qt passes a report on only where one does.
  if (gone.isEmpty()) return;
  QTextCursor cursor(box_->document());
  cursor.setPosition(qMin(position, int(text_.size())));
  cursor.setPosition(qMin(position + added, int(text_.size())), QTextCursor::KeepAnchor);
  QString put = cursor.selectedText();
  put.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (put.isEmpty()) {
    QAccessibleTextRemoveEvent event(box_, position, gone);
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(box_, position, gone, put);
    QAccessible::updateAccessibility(&event);
  }
  standing_ = true;
}

}  // namespace accessibility
