// Checks the main window as built from its definition: scaling, controls, bindings, texts, resizing, picture,
// accessibility.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QResource>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "picture/jpeg_decoder.h"
#include "screen/fonts.h"
#include "screen/measure.h"
#include "tests/qt_print.h"
#include "tests/screen/design_font.h"
#include "ui/credit.h"
#include "ui/form1.h"
#include "ui/form1_definition.h"

namespace kelbast {
namespace {

using screen::ScreenMetrics;

QRect Rect(int left, int top, int width, int height) { return {left, top, width, height}; }

int FontPixels(const QWidget* widget) { return QFontInfo(widget->font()).pixelSize(); }

TEST(Scaling, FollowsTheBaseFontsTextHeight) {
  struct Case {
    int ppi;
    screen::Scaling scaling;
    QSize client;
    QRect image, button, memo1, memo2;
    int font, creditFont, creditHeight;  // fonts round down, so text never outgrows its box
  };
  // clang-format off
  const Case cases[] = {
      {96, {13, 16}, {866, 496}, Rect(26, 13, 318, 259), Rect(390, 20, 93, 20), Rect(390, 59, 313, 365),
       Rect(728, 59, 105, 254), 14, 13, 19},
      {120, {16, 16}, {1066, 611}, Rect(32, 16, 391, 319), Rect(480, 24, 115, 25), Rect(480, 72, 385, 449),
       Rect(896, 72, 129, 313), 18, 17, 23},
      {144, {20, 16}, {1333, 764}, Rect(40, 20, 489, 399), Rect(600, 30, 144, 31), Rect(600, 90, 481, 561),
       Rect(1120, 90, 161, 391), 22, 21, 29},
      {192, {26, 16}, {1732, 993}, Rect(52, 26, 635, 518), Rect(780, 39, 187, 41), Rect(780, 117, 626, 730),
       Rect(1456, 117, 210, 509), 29, 27, 37},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    const screen::Scaling scaling =
        screen::ScalingFor(c.ppi, 120, screen::testing::Base(false), screen::testing::DesignFontTextHeight);
    EXPECT_EQ(scaling, c.scaling);

    TForm1 form({scaling, 1.0});
    EXPECT_EQ(form.size(), c.client);
    EXPECT_EQ(form.Image1->geometry(), c.image);
    EXPECT_EQ(form.SearchBtn->geometry(), c.button);
    EXPECT_EQ(form.Memo1->geometry(), c.memo1);
    EXPECT_EQ(form.Memo2->geometry(), c.memo2);
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 0, c.client.width(), c.client.height() - c.creditHeight));
    EXPECT_EQ(form.StaticText1->geometry(),
              QRect(0, c.client.height() - c.creditHeight, c.client.width(), c.creditHeight));
    EXPECT_EQ(FontPixels(form.SearchBtn), c.font);
    EXPECT_EQ(FontPixels(form.Memo1), c.font);
    EXPECT_EQ(FontPixels(form.Memo2), c.font);
    EXPECT_EQ(FontPixels(form.StaticText1), c.creditFont);
    // The picture scales with everything else, so it never runs under the button or the box.
    EXPECT_LT(form.Image1->geometry().right(), form.SearchBtn->geometry().left());
  }
}

TEST(Scaling, ScaledScreensAreMeasuredInDevicePixels) {
  // 96 widget pixels per inch, each 1.25 device pixels, as at 125 % on Wayland: the 1066x611 device pixels
  // of 120 ppi come to the nearest window of whole device pixels, 852x488 widget pixels (1065x610).
  TForm1 form({{1, 1}, 1.25});
  EXPECT_EQ(form.size(), QSize(852, 488));
  EXPECT_EQ(form.SearchBtn->geometry(), Rect(384, 19, 92, 20));
  EXPECT_NEAR(form.SearchBtn->font().pointSizeF() * form.logicalDpiY() / 72.0 * 1.25, 18.0, 1e-9);
}

// Every line of both boxes, as each box lays it out, and each one-line text, measured in its own font.
std::vector<std::string> TextsThatDoNotFit(const TForm1& form) {
  std::vector<std::string> found;
  for (forms::TMemo* memo : {form.Memo1, form.Memo2}) {
    const QTextDocument* text = memo->document();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
      // Lines out of view are laid out only when asked for; asking lays them out at the box's width.
      text->documentLayout()->blockBoundingRect(block);
      if (block.layout()->lineCount() != 1)
        found.push_back(memo->objectName().toStdString() + ": " + block.text().toStdString());
    }
    // The width the box's fonts are chosen by is the width the box lays its lines out in.
    const QTextBlock first = text->begin();
    if (first.layout()->lineCount() > 0 && first.layout()->lineAt(0).width() != memo->TextWidth())
      found.push_back(memo->objectName().toStdString() + ": laid out in " +
                      std::to_string(first.layout()->lineAt(0).width()) + " pixels, fitted to " +
                      std::to_string(memo->TextWidth()));
  }
  QStyleOptionButton option;
  option.initFrom(form.SearchBtn);
  option.text = form.SearchBtn->text();
  const QRect caption = form.SearchBtn->style()->subElementRect(QStyle::SE_PushButtonContents, &option, form.SearchBtn);
  if (form.SearchBtn->fontMetrics().horizontalAdvance(form.SearchBtn->text()) > caption.width())
    found.emplace_back("SearchBtn's caption");
  if (form.StaticText1->fontMetrics().horizontalAdvance(form.StaticText1->text()) >
      form.StaticText1->contentsRect().width())
    found.emplace_back("the credit line");
  return found;
}

// The desktop's text scales from 72 to 288 pixels per inch, in steps of 4 and at the odd ones desktops
// offer, measured as the program measures them with the fonts installed here: before and after a search,
// nothing wraps or is cut off, and fonts are never larger than the scaling rule makes them.
TEST(Scaling, NoTextWrapsOrIsCutOffAtAnyResolution) {
  std::set<int> resolutions{84, 90, 108, 132};
  for (int ppi = 72; ppi <= 288; ppi += 4) resolutions.insert(ppi);
  const forms::FormDefinition& definition = Form1Definition();
  const screen::BaseFont base = screen::MeasuredBaseFont(
      {definition.pixelsPerInch, definition.font.name, definition.font.height, definition.textHeight});
  std::string fitted;
  for (const int ppi : resolutions) {
    SCOPED_TRACE(std::to_string(ppi) + " ppi");
    const ScreenMetrics metrics = screen::MetricsFor(ppi, 1.0, definition.pixelsPerInch, base, screen::TextHeights());
    TForm1 form(metrics);
    form.show();
    EXPECT_EQ(TextsThatDoNotFit(form), std::vector<std::string>{}) << "as the window opens";
    form.SearchBtnClick(form.SearchBtn);
    EXPECT_EQ(TextsThatDoNotFit(form), std::vector<std::string>{}) << "after a search";
    const int rule = metrics.scaling.ScaleDown(18);
    for (const QWidget* widget : {static_cast<QWidget*>(form.Memo1), static_cast<QWidget*>(form.Memo2),
                                  static_cast<QWidget*>(form.SearchBtn)}) {
      EXPECT_LE(FontPixels(widget), rule) << widget->objectName().toStdString();
      if (FontPixels(widget) < rule) {
        fitted += " " + widget->objectName().toStdString() + " at " + std::to_string(ppi) + " ppi (" +
                  std::to_string(FontPixels(widget)) + " of " + std::to_string(rule) + " pixels)";
      }
    }
  }
  std::printf("made smaller to fit:%s\n", fitted.empty() ? " none" : fitted.c_str());
}

// What a window looks like on its screen: the place, size and font of every control.
std::vector<std::string> Layout(const QWidget& window) {
  std::vector<std::string> layout{std::to_string(window.width()) + "x" + std::to_string(window.height())};
  for (const QWidget* widget : window.findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively)) {
    if (dynamic_cast<const forms::TControl*>(widget) == nullptr) continue;
    const QRect r = widget->geometry();
    layout.push_back(widget->objectName().toStdString() + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) +
                     " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + " font " +
                     std::to_string(QFontInfo(widget->font()).pixelSize()));
  }
  return layout;
}

// Whatever resolution the desktop's settings come to (Xft.dpi or QT_FONT_DPI as Qt reads them, times
// QT_SCALE_FACTOR), the window fitted to its monitor lies inside the work area, is never smaller than
// half its design, draws every text whole, and nothing is said on the way.
TEST(Scaling, AnySettingGivesAWindowBetweenHalfTheDesignAndTheWorkArea) {
  const forms::FormDefinition& definition = Form1Definition();
  const screen::BaseFont base = screen::MeasuredBaseFont(
      {definition.pixelsPerInch, definition.font.name, definition.font.height, definition.textHeight});
  const double infinity = std::numeric_limits<double>::infinity();
  const double settings[] = {96,
                             120,
                             192,
                             1,
                             0,
                             -96,
                             1e-300,
                             0.96,
                             96 * 0.01,
                             9600,
                             1e8,
                             1e9,
                             96 * 1e7,
                             96e300,
                             infinity,
                             -infinity,
                             std::numeric_limits<double>::quiet_NaN()};
  const QMargins frame(1, 20, 1, 5);
  const QRect areas[] = {QRect(0, 0, 1600, 1000), QRect(0, 0, 1366, 768), QRect(0, 0, 3840, 2160)};
  static std::vector<std::string> messages;
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.push_back(message.toStdString()); });
  for (const QRect& area : areas) {
    for (const double ppi : settings) {
      SCOPED_TRACE(std::to_string(ppi) + " ppi on " + std::to_string(area.width()) + "x" +
                   std::to_string(area.height()));
      const ScreenMetrics screenMetrics =
          screen::MetricsFor(ppi, 1.0, definition.pixelsPerInch, base, screen::TextHeights());
      const screen::WindowFit fit =
          screen::FitWindow(screenMetrics, QSize(definition.clientWidth, definition.clientHeight), QPoint(275, 144),
                            frame, {{area, area}});
      TForm1 form(fit.metrics);
      form.show();
      const QSize outer = form.size().grownBy(frame);
      EXPECT_LE(outer.width(), area.width());
      EXPECT_LE(outer.height(), area.height());
      EXPECT_GE(form.width(), definition.clientWidth / 2);
      EXPECT_GE(form.height(), definition.clientHeight / 2);
      EXPECT_GE(FontPixels(form.Memo2), 7);
      EXPECT_EQ(TextsThatDoNotFit(form), std::vector<std::string>{});
      form.SearchBtnClick(form.SearchBtn);
      EXPECT_EQ(TextsThatDoNotFit(form), std::vector<std::string>{}) << "after a search";
    }
  }
  qInstallMessageHandler(previous);
  EXPECT_EQ(messages, std::vector<std::string>{});
}

// A window fitted to its monitor once its frame is known is scaled again where it stands: it must come
// out as a window built at the new scale, fonts fitted to their boxes included, whichever way it goes.
TEST(Scaling, AWindowScaledAgainIsTheWindowBuiltAtThatScale) {
  struct Rescaled : TForm1 {
    using TForm::Scale;
    using TForm1::TForm1;
  };
  const forms::FormDefinition& definition = Form1Definition();
  const screen::BaseFont base = screen::MeasuredBaseFont(
      {definition.pixelsPerInch, definition.font.name, definition.font.height, definition.textHeight});
  const auto at = [&](int ppi) {
    return screen::MetricsFor(ppi, 1.0, definition.pixelsPerInch, base, screen::TextHeights());
  };
  // 84 ppi fits the solutions box's font below the rule's; 120 is the design; 200 enlarges.
  const std::pair<int, int> changes[] = {{84, 120}, {120, 84}, {200, 84}, {84, 200}};
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " ppi");
    Rescaled rescaled(at(from));
    rescaled.show();
    rescaled.Scale(at(to));
    Rescaled built(at(to));
    built.show();
    EXPECT_EQ(Layout(rescaled), Layout(built));
    EXPECT_EQ(rescaled.Image1->grab().toImage(), built.Image1->grab().toImage()) << "the picture drawn again";
  }
}

// A font that names a missing family makes the font system sort every installed font, for the family
// and again for its fallbacks; the window names the installed stand-ins, and draws just as before.
TEST(InstalledFamily, TheWindowAsksForInstalledFamiliesOnly) {
  ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Arial"))) << "this test needs a system without Arial";
  const TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  for (const QWidget* widget :
       {static_cast<const QWidget*>(form.Panel1), static_cast<const QWidget*>(form.SearchBtn),
        static_cast<const QWidget*>(form.Memo1), static_cast<const QWidget*>(form.StaticText1)}) {
    EXPECT_EQ(widget->font().family().toStdString(), "Liberation Sans") << widget->objectName().toStdString();
    EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(), "Liberation Sans");
  }
  EXPECT_EQ(form.font().family().toStdString(), "DejaVu Sans");
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { form = std::make_unique<TForm1>(ScreenMetrics{{1, 1}, 1.0}); }

  std::unique_ptr<TForm1> form;
};

TEST_F(WindowTest, PublishesItsControlsByNameAndOrder) {
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(form->windowTitle(), "Kelbast");
  const QObject* published[] = {form->Panel1, form->Image1, form->SearchBtn,
                                form->Memo1,  form->Memo2,  form->StaticText1};
  const char* names[] = {"Panel1", "Image1", "SearchBtn", "Memo1", "Memo2", "StaticText1"};
  for (std::size_t i = 0; i < 6; ++i) {
    ASSERT_NE(published[i], nullptr) << names[i];
    EXPECT_EQ(published[i]->objectName(), names[i]);
  }
  EXPECT_EQ(form->Panel1->parent(), form.get());
  EXPECT_EQ(form->StaticText1->parent(), form.get());
  for (const QObject* child : {published[1], published[2], published[3], published[4]}) {
    EXPECT_EQ(child->parent(), form->Panel1) << child->objectName().toStdString();
  }
  // The definition lists them in that order too, each container before the controls it holds.
  std::vector<std::string> defined;
  const std::function<void(const std::vector<forms::ControlDefinition>&)> collect = [&](const auto& controls) {
    for (const forms::ControlDefinition& control : controls) {
      defined.push_back(control.name);
      collect(control.controls);
    }
  };
  collect(Form1Definition().controls);
  EXPECT_EQ(defined, std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST_F(WindowTest, TabAndShiftTabFollowTheTabOrder) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(QApplication::focusWidget(), form->SearchBtn);
  const QWidget* forward[] = {form->Memo1, form->Memo2, form->StaticText1, form->SearchBtn};
  for (const QWidget* next : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  const QWidget* backward[] = {form->StaticText1, form->Memo2, form->Memo1, form->SearchBtn};
  for (const QWidget* next : backward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  // A box passes Tab on rather than typing it.
  form->Memo1->setFocus();
  QTest::keyClick(form->Memo1, Qt::Key_Tab);
  EXPECT_FALSE(form->Memo1->toPlainText().contains('\t'));
}

TEST_F(WindowTest, StartsWithItsStoredTexts) {
  const QStringList explanation{
      "We'll number the cells of a tic-tac-toe board ",
      "1 to 9 from left to right and top to bottom.  ",
      "We can then use the numbers to represent ",
      "positions in a 9 digit binary number and ",
      "interpret 1's as X's.",
      "",
      "The program searches for solutions by ",
      "generating the 9  binary digit representation ",
      "of all numbers all integers from 1 ",
      "('000000001') to 511 ('111111111') and ",
      "testing all of those which have six 1's.",
      "",
      "The \"forbidden\" rows, columns and ",
      "diagonals are predefined as the eight ",
      "triples (1,2,3), (4,5,6), (7,8,9), (1,4,7),",
      "(2,5,8), (3,6,9), (1,5,9), and (3,5,7).  Any ",
      "number  with six 1's which does not have ",
      "1's in all 3 of any of  those triplets is a ",
      "solution! ",
      "",
  };
  EXPECT_EQ(form->Memo1->Lines(), explanation);
  EXPECT_EQ(form->Memo1->textCursor().position(), 0);
  EXPECT_EQ(form->Memo1->verticalScrollBar()->value(), 0);
  EXPECT_EQ(form->Memo2->Lines(), QStringList{"Solutions:"});
  EXPECT_EQ(form->SearchBtn->text(), "SearchBtn");
  EXPECT_EQ(form->StaticText1->text(), kCreditText);
  EXPECT_EQ(form->StaticText1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(form->StaticText1->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(form->StaticText1->font().bold());
  EXPECT_TRUE(form->StaticText1->font().underline());
  EXPECT_EQ(form->StaticText1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(form->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->Memo2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(form->Memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(QFontInfo(form->Memo2->font()).family(), QFontInfo(form->Panel1->font()).family());
  EXPECT_EQ(QFontInfo(form->Memo1->font()).family(), "Liberation Sans");
}

TEST_F(WindowTest, ResizingMovesOnlyThePanelAndCreditLine) {
  form->show();
  const QRect image = form->Image1->geometry();
  const QRect button = form->SearchBtn->geometry();
  const QRect memo1 = form->Memo1->geometry();
  const QRect memo2 = form->Memo2->geometry();
  for (const QSize size : {QSize(1400, 800), QSize(1066, 611), QSize(600, 300), QSize(1500, 611)}) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, size.width(), size.height() - 23));
    EXPECT_EQ(form->StaticText1->geometry(), QRect(0, size.height() - 23, size.width(), 23));
    EXPECT_EQ(form->Image1->geometry(), image);
    EXPECT_EQ(form->SearchBtn->geometry(), button);
    EXPECT_EQ(form->Memo1->geometry(), memo1);
    EXPECT_EQ(form->Memo2->geometry(), memo2);
  }
}

TEST_F(WindowTest, CreditLineStaysCentredWhenTheWindowIsNarrowerThanIt) {
  form->show();
  const QImage wide = form->StaticText1->grab().toImage();
  const int narrowWidth = 300;
  ASSERT_LT(narrowWidth, form->StaticText1->fontMetrics().horizontalAdvance(form->StaticText1->text()));
  form->resize(narrowWidth, form->height());
  const QImage narrow = form->StaticText1->grab().toImage();
  ASSERT_EQ(narrow.width(), narrowWidth);
  // The narrow line shows the middle of the wide one, its middle at the window's middle, cut evenly:
  // the best match of it along the wide one is found there (within glyphs' subpixel placement).
  const auto difference = [&](int offset) {
    long sum = 0;
    for (int y = 0; y < narrow.height(); ++y) {
      for (int x = 0; x < narrowWidth; ++x)
        sum += std::abs(qGray(wide.pixel(x + offset, y)) - qGray(narrow.pixel(x, y)));
    }
    return sum;
  };
  int best = 0;
  for (int offset = 1; offset <= wide.width() - narrowWidth; ++offset) {
    if (difference(offset) < difference(best)) best = offset;
  }
  const int middle = wide.width() / 2 - narrowWidth / 2;
  EXPECT_LE(std::abs(best - middle), 1);
}

TEST_F(WindowTest, ShowsTheDecodedPictureAtItsSize) {
  EXPECT_EQ(form->Image1->size(), QSize(391, 319));
  const QResource stored(QStringLiteral(":/kelbast/puzzle.jpg"));
  const QImage picture = picture::DecodePicture(stored.uncompressedData());
  ASSERT_EQ(picture.size(), QSize(391, 319));
  // The heading band, the paper, the grid's centre and the date band, within JPEG's error.
  const struct {
    QPoint at;
    QColor color;
  } pixels[] = {
      {{5, 5}, QColor(39, 68, 110)},
      {{380, 260}, QColor(251, 245, 228)},
      {{308, 140}, QColor(251, 245, 228)},
      {{5, 310}, QColor(196, 86, 58)},
  };
  for (const auto& p : pixels) {
    const QColor got = picture.pixelColor(p.at);
    EXPECT_NEAR(got.red(), p.color.red(), 6) << p.at.x() << "," << p.at.y();
    EXPECT_NEAR(got.green(), p.color.green(), 6) << p.at.x() << "," << p.at.y();
    EXPECT_NEAR(got.blue(), p.color.blue(), 6) << p.at.x() << "," << p.at.y();
  }
  // What is drawn is the picture itself, pixel for pixel, at the design resolution.
  EXPECT_EQ(form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

// Each control has a name and a description; the panel around them a name alone, which screen readers say
// each time the focus comes into it.
TEST_F(WindowTest, EveryControlTellsScreenReadersWhatItIs) {
  for (QWidget* widget : std::initializer_list<QWidget*>{form.get(), form->Panel1, form->Image1, form->SearchBtn,
                                                         form->Memo1, form->Memo2, form->StaticText1}) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
    EXPECT_EQ(accessible->text(QAccessible::Description).isEmpty(), widget == form->Panel1)
        << widget->objectName().toStdString();
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Image1)->role(), QAccessible::Graphic);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(form->Image1)->text(QAccessible::Description).contains("six X's"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->SearchBtn)->role(), QAccessible::Button);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Memo1)->role(), QAccessible::EditableText);
}

}  // namespace
}  // namespace kelbast
