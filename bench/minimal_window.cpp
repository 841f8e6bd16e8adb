// The floor for start-up and the search click: the same window's content in nothing but plain Qt 6.
// Usage: kelbast-minimal-window [NUMERATOR DENOMINATOR], the factor Kelbast scales its design by on this screen.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/window_layout.h"
#include "search/arrangements.h"
#include "ui/form1_definition.h"

namespace {

QString Joined(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text.push_back(QString::fromStdString(line));
  return text.join(QLatin1Char('\n'));
}

// Kelbast's sizes on this screen, in Qt's widget pixels, which its own scaling may make larger than screen pixels.
class Sizes {
 public:
  Sizes(const bench::Factor& factor, qreal ratio) : factor_(factor), ratio_(ratio) {}

  int Size(int design) const { return qRound(factor_.Scale(design) / ratio_); }
  // The window's place on the screen is in screen pixels, whatever the text size.
  int Position(int design) const { return qRound(design / ratio_); }
  void Place(QWidget& widget, std::string_view name) const {
    const bench::Box box = bench::Place(kelbast::Form1Definition(), factor_, name);
    widget.setGeometry(qRound(box.x / ratio_), qRound(box.y / ratio_), qRound(box.width / ratio_),
                       qRound(box.height / ratio_));
  }
  // The font a control's definition names, or the widget's own where it names none.
  QFont Font(const std::optional<forms::FontDefinition>& named, const QWidget& widget) const {
    if (!named) return widget.font();
    const forms::FontDefinition& definition = *named;
    // Liberation Sans is what stands in for Arial here; a plain program names the font it means.
    QFont font(QStringLiteral("Liberation Sans"));
    // Rounded down, as Kelbast rounds its fonts, so that both draw the same text.
    const qreal pixels = factor_.ScaleDown(definition.height) / ratio_;
    if (pixels == qRound(pixels)) {
      font.setPixelSize(qRound(pixels));
    } else {
      font.setPointSizeF(pixels * 72.0 / widget.logicalDpiY());
    }
    font.setBold(definition.bold);
    font.setUnderline(definition.underline);
    return font;
  }

 private:
  bench::Factor factor_;
  qreal ratio_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  bench::Factor factor;
  if (argc == 3) factor = {std::atoi(argv[1]), std::atoi(argv[2])};
  const Sizes sizes(factor, QGuiApplication::primaryScreen()->devicePixelRatio());
  const forms::FormDefinition& form = kelbast::Form1Definition();
  const forms::ControlDefinition& memo1Definition = bench::Control(form, "Memo1");

  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  window.resize(sizes.Size(form.clientWidth), sizes.Size(form.clientHeight));
  window.move(sizes.Position(form.left), sizes.Position(form.top));
  QFrame panel(&window);
  panel.setFrameStyle(QFrame::Panel | QFrame::Raised);
  sizes.Place(panel, "Panel1");
  panel.setFont(sizes.Font(bench::Control(form, "Panel1").font, panel));
  QLabel image(&panel);
  sizes.Place(image, "Image1");
  image.setScaledContents(true);
  image.setPixmap(QPixmap(QString::fromStdString(bench::Control(form, "Image1").picture)));
  QPushButton button(QString::fromStdString(bench::Control(form, "SearchBtn").caption), &panel);
  sizes.Place(button, "SearchBtn");
  QPlainTextEdit memo1(Joined(memo1Definition.lines), &panel);
  sizes.Place(memo1, "Memo1");
  memo1.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPlainTextEdit memo2(Joined(bench::Control(form, "Memo2").lines), &panel);
  sizes.Place(memo2, "Memo2");
  memo2.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const forms::ControlDefinition& creditDefinition = bench::Control(form, "StaticText1");
  QLabel credit(QString::fromStdString(creditDefinition.caption), &window);
  credit.setFont(sizes.Font(creditDefinition.font, credit));
  QPalette blue = credit.palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  credit.setPalette(blue);
  credit.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sizes.Place(credit, "StaticText1");

  // The search shown the plain way: each box set to its whole listing.
  QObject::connect(&button, &QPushButton::clicked, &window, [&memo1, &memo2] {
    const kelbast::ListingPair listings = kelbast::SearchArrangements();
    memo1.setPlainText(Joined(listings.tested));
    memo2.setPlainText(Joined(listings.solutions));
  });
  window.show();
  return QApplication::exec();
}
