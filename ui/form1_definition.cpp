// The main window as data: every position, size, font and text as the window was designed at 120 ppi.
#include "ui/form1_definition.h"

#include <string>

#include "search/arrangements.h"
#include "ui/credit.h"
#include "ui/form1.h"

namespace kelbast {
namespace {

using forms::Align;
using forms::Bind;
using forms::Color;
using forms::Cursor;
using forms::FontDefinition;
using forms::ScrollBars;
using forms::TextAlignment;

// The face and size that the panel, the search button and Memo1 each name for themselves. Memo2
// names no font, and StaticText1 has its own Arial at height 17, so a change here leaves those two
// as they are.
const FontDefinition kArial18{.name = "Arial", .height = 18};

// Builds the window as nested data: the form's own settings first, then its controls, with Panel1
// holding the picture, the button and both boxes. It runs the full search once, only to fill
// laterLines; SearchBtnClick searches again for what it shows, so both must come from
// SearchArrangements or the fonts would be fitted to text that never appears. Form1Definition
// calls this once and keeps the result.
forms::FormDefinition MakeDefinition() {
  // What a search puts in the two boxes, which their fonts are chosen to fit as well as their first lines.
  const ListingPair listings = SearchArrangements();
  // Lengths here and in the controls are pixels at 120 to the inch, so pixelsPerInch can't change
  // alone without changing what every other number means. The client area is the sum of its two
  // aligned children: Panel1's 588 and StaticText1's 23 make the height of 611, and both are 1066
  // wide. Designated initializers must follow the order in which the struct declares its members;
  // one left out takes its default.
  forms::FormDefinition form{
      .name = "Form1",
      .caption = "Kelbast",
      .left = 275,
      .top = 144,
      .clientWidth = 1066,
      .clientHeight = 611,
      .color = Color::BtnFace,
      .font = {.name = "MS Sans Serif", .height = 13},
      .pixelsPerInch = 120,
      .textHeight = 16,
      .accessibleDescription =
          "Six X's on a tic-tac-toe board with no row, column or diagonal of three: "
          "a search of every arrangement",
  };
  // Bind takes the TForm1 member, and for the button and the credit line also the click handler,
  // as template arguments, so a renamed member stops the build here. Tab orders count separately
  // within each parent: Panel1 0 and StaticText1 1 on the form, then SearchBtn 0, Memo1 1 and
  // Memo2 2 inside the panel. Image1 has the 391 x 319 at which tools/make_assets.cpp draws
  // puzzle.jpg. The 84 in Memo1's description is typed in, not counted: it is the number of ways
  // to choose 6 cells of 9, and must be changed by hand if the search changes.
  form.controls = {
      {
          .control = Bind<&TForm1::Panel1>,
          .name = "Panel1",
          .width = 1066,
          .height = 588,
          .font = kArial18,
          .align = Align::Client,
          .tabOrder = 0,
          // Named alone: a screen reader may say a panel's name and description each time the focus comes
          // into it, where what it holds is said control by control anyway (tests/orca_test.sh).
          .accessibleName = "Puzzle",
          .controls =
              {
                  {
                      .control = Bind<&TForm1::Image1>,
                      .name = "Image1",
                      .left = 32,
                      .top = 16,
                      .width = 391,
                      .height = 319,
                      .autoSize = true,
                      .picture = ":/kelbast/puzzle.jpg",
                      .accessibleName = "Puzzle card",
                      .accessibleDescription =
                          "A puzzle card asks: can you place six X's on a tic-tac-toe board without "
                          "completing any row, column or diagonal of three? Beside the question is an "
                          "empty tic-tac-toe grid.",
                  },
                  {
                      .control = Bind<&TForm1::SearchBtn, &TForm1::SearchBtnClick>,
                      .name = "SearchBtn",
                      .left = 480,
                      .top = 24,
                      .width = 115,
                      .height = 25,
                      .font = kArial18,
                      .tabOrder = 0,
                      .caption = "SearchBtn",
                      .accessibleName = "SearchBtn",
                      .accessibleDescription =
                          "Searches every arrangement of six X's and lists them, with the solutions",
                  },
                  {
                      .control = Bind<&TForm1::Memo1>,
                      .name = "Memo1",
                      .left = 480,
                      .top = 72,
                      .width = 385,
                      .height = 449,
                      .font = kArial18,
                      .scrollBars = ScrollBars::Vertical,
                      .wordWrap = true,
                      .tabOrder = 1,
                      .lines =
                          {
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
                          },
                      .laterLines = listings.tested,
                      .accessibleName = "Explanation and tested arrangements",
                      .accessibleDescription =
                          "Explains how the search works; after a search, lists all 84 arrangements "
                          "tested, each with its verdict",
                  },
                  {
                      .control = Bind<&TForm1::Memo2>,
                      .name = "Memo2",
                      .left = 896,
                      .top = 72,
                      .width = 129,
                      .height = 313,
                      .scrollBars = ScrollBars::None,
                      .wordWrap = true,
                      .tabOrder = 2,
                      .lines = {"Solutions:"},
                      .laterLines = listings.solutions,
                      .accessibleName = "Solutions",
                      .accessibleDescription =
                          "After a search, shows each solution as a board of three rows, X for a mark "
                          "and 0 for an empty cell",
                  },
              },
      },
      {
          .control = Bind<&TForm1::StaticText1, &TForm1::StaticText1Click>,
          .name = "StaticText1",
          .top = 588,
          .width = 1066,
          .height = 23,
          .font = FontDefinition{.name = "Arial", .height = 17, .bold = true, .underline = true, .color = Color::Blue},
          .align = Align::Bottom,
          .alignment = TextAlignment::Center,
          .tabOrder = 1,
          .cursor = Cursor::HandPoint,
          .caption = kCreditText,
          .accessibleName = kCreditText,
          .accessibleDescription = std::string("Opens the authors' web page, ") + kHomeUrl + ", in your browser",
      },
  };
  return form;
}

}  // namespace

// Both TForm1 constructors load from this one object, whichever screen metrics they use. It is
// const and shared, so anything that depends on the screen has to be worked out outside it.
const forms::FormDefinition& Form1Definition() {
  // Built on the first call and not before, so the first window constructed pays for the search
  // and later ones reuse its result. The language makes this initialization happen once even if
  // threads race to it. The object is destroyed only after main has returned, so the reference
  // outlives the application object that main holds.
  static const forms::FormDefinition definition = MakeDefinition();
  return definition;
}

}  // namespace kelbast
