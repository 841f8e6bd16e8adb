// The main window's construction and its two commands.
#include "ui/form1.h"

#include "forms/shell.h"
#include "search/arrangements.h"
#include "ui/credit.h"
#include "ui/form1_definition.h"

kelbast::TForm1* Form1 = nullptr;

namespace kelbast {

TForm1::TForm1(QWidget* parent) : TForm(parent) {
  Load(Form1Definition(), Handlers());
  BindControls();
}

TForm1::TForm1(const forms::ScreenMetrics& metrics, QWidget* parent) : TForm(parent) {
  Load(Form1Definition(), Handlers(), metrics);
  BindControls();
}

forms::HandlerTable TForm1::Handlers() {
  return {
      {"SearchBtnClick", [this](QObject* sender) { SearchBtnClick(sender); }},
      {"StaticText1Click", [this](QObject* sender) { StaticText1Click(sender); }},
  };
}

void TForm1::BindControls() {
  Panel1 = FindControl<forms::TPanel>(QStringLiteral("Panel1"));
  Image1 = FindControl<forms::TImage>(QStringLiteral("Image1"));
  SearchBtn = FindControl<forms::TButton>(QStringLiteral("SearchBtn"));
  Memo1 = FindControl<forms::TMemo>(QStringLiteral("Memo1"));
  Memo2 = FindControl<forms::TMemo>(QStringLiteral("Memo2"));
  StaticText1 = FindControl<forms::TStaticText>(QStringLiteral("StaticText1"));
}

void TForm1::SearchBtnClick(QObject*) {
  // Each box changes once, with the finished listing: no half-filled box is ever drawn.
  Memo1->BeginUpdate();
  Memo1->Clear();
  Memo1->Add(kTestedHeading);
  Memo2->BeginUpdate();
  Memo2->Clear();
  Memo2->Add(kSolutionsHeading);
  const ListingPair listings = SearchArrangements();
  for (std::size_t i = 1; i < listings.tested.size(); ++i) Memo1->Add(listings.tested[i]);
  for (std::size_t i = 1; i < listings.solutions.size(); ++i) Memo2->Add(listings.solutions[i]);
  Memo1->EndUpdate();
  Memo2->EndUpdate();
  Memo1->SetSelStart(0);
  Memo1->ScrollCaret();
}

void TForm1::StaticText1Click(QObject*) {
  // Whether a browser could be started changes nothing here.
  forms::ShellOpen(kHomeUrl);
}

}  // namespace kelbast
