// The main window's construction and its two commands.
#include "ui/form1.h"

#include "search/arrangements.h"
#include "startup/environment.h"
#include "ui/credit.h"
#include "ui/form1_definition.h"
#include "ui/shell.h"

kelbast::TForm1* Form1 = nullptr;

namespace kelbast {

TForm1::TForm1(QWidget* parent) : TForm(parent) { Load(Form1Definition()); }

TForm1::TForm1(const screen::ScreenMetrics& metrics, QWidget* parent) : TForm(parent) {
  Load(Form1Definition(), metrics);
}

void TForm1::SearchBtnClick(QObject*) {
  // Each box takes its whole listing in one change; the tested listing is shown from its top, with nothing
  // laid out but what is in view, and the solutions' caret is after their last line.
  const ListingPair listings = SearchArrangements();
  Memo1->SetLines(listings.tested);
  Memo1->moveCursor(QTextCursor::Start);
  Memo2->SetLines(listings.solutions);
  Memo2->moveCursor(QTextCursor::End);
  // The focus stays on the button, so a screen reader would say nothing of the boxes: it is told what
  // they now hold.
  Announce(QStringLiteral("%1 arrangements tested, %2 solutions")
               .arg(listings.tested.size() - 1)
               .arg((listings.solutions.size() - 1) / kLinesPerSolution));
}

void TForm1::StaticText1Click(QObject*) {
  // Whether a browser could be started changes nothing here.
  shell::ShellOpen(kHomeUrl, startup::UserEnvironment());
}

}  // namespace kelbast
