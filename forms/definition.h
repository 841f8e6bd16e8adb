// A window's whole definition as plain data: settings, controls, texts and picture, apart from any code.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace forms {

enum class ControlKind { Panel, Image, Button, Memo, StaticText };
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

struct ControlDefinition {
  ControlKind kind = ControlKind::Panel;
  std::string name;
  std::string parent;  // the form's or another control's name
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
  std::string onClick;  // name of the form's handler
  std::string accessibleName;
  std::string accessibleDescription;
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
  std::vector<ControlDefinition> controls;  // parents before their children
};

}  // namespace forms
