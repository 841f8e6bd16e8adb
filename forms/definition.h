// A window's whole definition as plain data: settings, controls, texts and picture, and what each control is bound to.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace forms {

class TControl;
class TForm;

enum class Align { None, Client, Bottom };
enum class TextAlignment { Left, Center };
enum class ScrollBars { None, Vertical };
enum class Cursor { Default, HandPoint };
enum class Color { BtnFace, WindowText, Blue };

struct FontDefinition {
  std::string name;
  int height = 0;  // character height in pixels at the design resolution
  bool bold = false;
  bool underline = false;
  Color color = Color::WindowText;
};

// The form's member that holds a control (which gives its kind) and its click handler, made with forms::Bind
// and checked by the compiler; with no default, a control left unbound does not compile either.
class ControlBinding {
 public:
  // Makes the control in `parent`, stores it in its member of `form` and connects its click handler.
  using Make = TControl* (*)(TForm& form, QWidget* parent);
  explicit constexpr ControlBinding(Make make) : make_(make) {}
  TControl* MakeIn(TForm& form, QWidget* parent) const { return make_(form, parent); }

 private:
  Make make_;
};

struct ControlDefinition {
  ControlBinding control;
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::optional<FontDefinition> font;  // none: the parent's font
  Align align = Align::None;
  TextAlignment alignment = TextAlignment::Left;
  ScrollBars scrollBars = ScrollBars::None;
  bool wordWrap = false;
  std::optional<int> tabOrder;  // among the parent's controls; none: not reached with Tab
  Cursor cursor = Cursor::Default;
  std::string caption;
  std::vector<std::string> lines;
  // Lines the program puts in later, such as a listing: the box's font is chosen for these to fit as well.
  std::vector<std::string> laterLines;
  bool autoSize = false;
  std::string picture;  // resource path of a JPEG
  std::string accessibleName;
  std::string accessibleDescription;
  std::vector<ControlDefinition> controls;  // the controls it holds
};

struct FormDefinition {
  std::string name;
  std::string caption;
  int left = 0;
  int top = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  Color color = Color::BtnFace;
  FontDefinition font;
  int pixelsPerInch = 96;  // the design resolution
  int textHeight = 0;      // the base font's text height at the design resolution
  std::string accessibleDescription;
  std::vector<ControlDefinition> controls;
};

}  // namespace forms
