// Kelbast's window laid out on one screen from its definition, for the benchmarks' plain window and clicks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "forms/definition.h"
#include "screen/scaling.h"

namespace bench {

// Design pixels to screen pixels, as Kelbast measured that screen (kelbast-bench-scaling prints it).
using Factor = screen::Scaling;

// A rectangle in screen pixels, relative to the window's client area.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A control of the window, however deep it lies; none where there is no such control.
inline const forms::ControlDefinition* Find(const std::vector<forms::ControlDefinition>& controls,
                                            std::string_view name) {
  for (const forms::ControlDefinition& control : controls) {
    if (control.name == name) return &control;
    if (const forms::ControlDefinition* inner = Find(control.controls, name)) return inner;
  }
  return nullptr;
}

inline const forms::ControlDefinition& Control(const forms::FormDefinition& form, std::string_view name) {
  if (const forms::ControlDefinition* control = Find(form.controls, name)) return *control;
  std::fprintf(stderr, "the window has no control called %.*s\n", static_cast<int>(name.size()), name.data());
  std::exit(2);
}

// Where a control lies in the client area. The window's own controls follow their alignment (bottom ones
// along the lower edge, the client-aligned one over the rest); the others sit where they were designed,
// inside a parent that starts at the client area's corner.
inline Box Place(const forms::FormDefinition& form, const Factor& factor, std::string_view name) {
  const forms::ControlDefinition& control = Control(form, name);
  const int width = factor.Scale(form.clientWidth);
  const int height = factor.Scale(form.clientHeight);
  int bottom = 0;
  for (const forms::ControlDefinition& other : form.controls) {
    if (other.align == forms::Align::Bottom) bottom += factor.Scale(other.height);
  }
  if (control.align == forms::Align::Bottom)
    return {0, height - factor.Scale(control.height), width, factor.Scale(control.height)};
  if (control.align == forms::Align::Client) return {0, 0, width, height - bottom};
  Box box{factor.Scale(control.left), factor.Scale(control.top), factor.Scale(control.width),
          factor.Scale(control.height)};
  for (const forms::ControlDefinition& parent : form.controls) {
    if (Find(parent.controls, name) == nullptr) continue;
    const Box inside = Place(form, factor, parent.name);
    box.x += inside.x;
    box.y += inside.y;
  }
  return box;
}

}  // namespace bench
