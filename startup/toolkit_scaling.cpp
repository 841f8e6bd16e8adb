// Keeps Qt's fractional scaling off and carries the user's scale factor over to the form layer's rule.
#include "startup/toolkit_scaling.h"

#include <cmath>
#include <cstdlib>

#include "startup/environment.h"

namespace startup {

double ParseScaleFactor(const char* value) {
  if (value == nullptr || *value == '\0') return 1.0;
  char* end = nullptr;
  const double factor = std::strtod(value, &end);
  if (end == value || *end != '\0' || !std::isfinite(factor) || factor <= 0.0) return 1.0;
  return factor;
}

void TurnOffToolkitScaling() {
  // QT_ENABLE_HIGHDPI_SCALING=0 keeps the ratio at 1; the other variables would bring their own factor back.
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
    UnsetVariable(name);
  }
  SetVariable("QT_ENABLE_HIGHDPI_SCALING", "0");
}

double UserScaleFactor() {
  const std::optional<std::string> value = UserVariable("QT_SCALE_FACTOR");
  return ParseScaleFactor(value ? value->c_str() : nullptr);
}

}  // namespace startup
