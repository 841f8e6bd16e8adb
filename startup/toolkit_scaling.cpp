// Keeps Qt's fractional scaling off and carries the user's scale factor over to the form layer's rule.
#include "startup/toolkit_scaling.h"

#include <cmath>
#include <cstdlib>

namespace startup {
namespace {

double userScaleFactor = 1.0;

// QT_ENABLE_HIGHDPI_SCALING=0 keeps the ratio at 1 where Qt would compute it from the screen's
// resolution; the others would bring a factor of their own back in.
constexpr const char* kOverridden[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                       "QT_SCALE_FACTOR_ROUNDING_POLICY"};

}  // namespace

double ParseScaleFactor(const char* value) {
  if (value == nullptr || *value == '\0') return 1.0;
  char* end = nullptr;
  const double factor = std::strtod(value, &end);
  if (end == value || *end != '\0' || !std::isfinite(factor) || factor <= 0.0) return 1.0;
  return factor;
}

ToolkitScaling::ToolkitScaling() {
  userScaleFactor = ParseScaleFactor(std::getenv("QT_SCALE_FACTOR"));
  for (const char* name : kOverridden) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(name);
  }
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

ToolkitScaling::~ToolkitScaling() { Restore(); }

void ToolkitScaling::Restore() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  saved_.clear();
}

double UserScaleFactor() { return userScaleFactor; }

}  // namespace startup
