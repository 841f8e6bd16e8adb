// The main window: the puzzle card, the explanation, the search button, the two boxes and the credit line.
#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/memo.h"
#include "forms/panel.h"
#include "forms/static_text.h"

namespace kelbast {

class TForm1 : public forms::TForm {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  // For a screen other than the one the window opens on, as tests need.
  TForm1(const screen::ScreenMetrics& metrics, QWidget* parent = nullptr);

  forms::TPanel* Panel1 = nullptr;
  forms::TImage* Image1 = nullptr;
  forms::TButton* SearchBtn = nullptr;
  forms::TMemo* Memo1 = nullptr;
  forms::TMemo* Memo2 = nullptr;
  forms::TStaticText* StaticText1 = nullptr;

  void SearchBtnClick(QObject* sender);
  void StaticText1Click(QObject* sender);
};

}  // namespace kelbast

// The program's one window, created at start-up and owned by the application.
extern kelbast::TForm1* Form1;
