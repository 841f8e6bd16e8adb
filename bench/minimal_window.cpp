// The floor for start-up: the same window's content, its six kinds of controls, texts, fonts and picture,
// built with nothing but plain Qt 6 (Qt's own JPEG reader, fixed 96-ppi geometry, no layer of ours).
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "ui/credit.h"
#include "ui/form1_definition.h"

namespace {

QFont Arial(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(bold);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList explanation;
  for (const std::string& line : kelbast::Form1Definition().controls[3].lines) {
    explanation.push_back(QString::fromStdString(line));
  }

  // Kelbast's geometry at 96 ppi.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.resize(782, 448);
  QFrame panel(&window);
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel.setGeometry(0, 0, 782, 431);
  panel.setFont(Arial(13));
  QLabel image(&panel);
  image.setGeometry(23, 12, 287, 234);
  image.setScaledContents(true);
  image.setPixmap(QPixmap(QStringLiteral(":/kelbast/puzzle.jpg")));
  QPushButton button(QStringLiteral("SearchBtn"), &panel);
  button.setGeometry(352, 18, 84, 18);
  QPlainTextEdit memo1(explanation.join(QLatin1Char('\n')), &panel);
  memo1.setGeometry(352, 53, 282, 329);
  memo1.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPlainTextEdit memo2(QStringLiteral("Solutions:"), &panel);
  memo2.setGeometry(657, 53, 95, 230);
  QLabel credit(QString::fromLatin1(kelbast::kCreditText), &window);
  credit.setFont(Arial(12, true));
  credit.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  credit.setGeometry(0, 431, 782, 17);
  window.show();
  return QApplication::exec();
}
