// Kelbast's entry: the application, its one window, and the loop.
#include "forms/application.h"
#include "ui/app_info.h"
#include "ui/form1.h"

int main() {
  forms::TApplication application(kelbast::kApplicationInfo);
  application.Initialize();
  application.CreateForm(Form1);
  return application.Run();
}
