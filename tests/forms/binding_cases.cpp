// Bindings the compiler must refuse, one case a build (KELBAST_BINDING_CASE), beside the sound one it takes.
#include "forms/button.h"
#include "forms/form.h"
#include "forms/panel.h"

namespace {

class Form : public forms::TForm {
 public:
  forms::TPanel* Panel = nullptr;
  forms::TButton* Button = nullptr;
  void Click(QObject*) {}
  int NotAHandler() { return 0; }
};

[[maybe_unused]] forms::ControlDefinition Defined() {
#if KELBAST_BINDING_CASE == 0  // sound: a member and, for a kind that is clicked, a handler
  return {.control = forms::Bind<&Form::Button, &Form::Click>, .name = "Button"};
#elif KELBAST_BINDING_CASE == 1  // a misspelt member
  return {.control = forms::Bind<&Form::Buton>, .name = "Button"};
#elif KELBAST_BINDING_CASE == 2  // a misspelt handler
  return {.control = forms::Bind<&Form::Button, &Form::Clik>, .name = "Button"};
#elif KELBAST_BINDING_CASE == 3  // a handler on a kind that is never clicked
  return {.control = forms::Bind<&Form::Panel, &Form::Click>, .name = "Panel"};
#elif KELBAST_BINDING_CASE == 4  // a handler that is not one
  return {.control = forms::Bind<&Form::Button, &Form::NotAHandler>, .name = "Button"};
#elif KELBAST_BINDING_CASE == 5  // no binding at all
  return {.name = "Button"};
#endif
}

}  // namespace
