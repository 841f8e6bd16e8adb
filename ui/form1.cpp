// The main window's construction and its two commands.
#include "ui/form1.h"

#include "search/arrangements.h"
#include "shell/shell.h"
#include "startup/environment.h"
#include "ui/credit.h"
#include "ui/form1_definition.h"

kelbast::TForm1* Form1 = nullptr;

namespace kelbast {

TForm1::TForm1(QWidget* parent) : TForm(parent) { Load(Form1Definition(), Bindings()); }

TForm1::TForm1(const screen::ScreenMetrics& metrics, QWidget* parent) : TForm(parent) {
  Load(Form1Definition(), Bindings(), metrics);
}

forms::FormBindings TForm1::Bindings() {
  return forms::Bind(this)
      .Control("Panel1", &TForm1::Panel1)
      .Control("Image1", &TForm1::Image1)
      .Control("SearchBtn", &TForm1::SearchBtn)
      .Control("Memo1", &TForm1::Memo1)
      .Control("Memo2", &TForm1::Memo2)
      .Control("StaticText1", &TForm1::StaticText1)
      .Handler("SearchBtnClick", &TForm1::SearchBtnClick)
      .Handler("StaticText1Click", &TForm1::StaticText1Click);
}

void TForm1::SearchBtnClick(QObject*) {
  // Each box takes its finished listing in one change: appended one by one, every line would be a change
  // of its own to the box's document, its layout and its scroll bar, which is the slower way.
  Memo1->BeginUpdate();
  Memo1->Clear();
  Memo1->Add(kTestedHeading);
  Memo2->BeginUpdate();
  Memo2->Clear();
  Memo2->Add(kSolutionsHeading);
  const ListingPair listings = SearchArrangements();
  for (std::size_t i = 1; i < listings.tested.size(); ++i) Memo1->Add(listings.tested[i]);
  for (std::size_t i = 1; i < listings.solutions.size(); ++i) Memo2->Add(listings.solutions[i]);
  // Placed before the box is shown, so that it is shown from its top at once: moving the caret after
  // the last line would first lay out every line to scroll there, only to scroll back.
  Memo1->SetSelStart(0);
  Memo1->ScrollCaret();
  Memo1->EndUpdate();
  Memo2->EndUpdate();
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
