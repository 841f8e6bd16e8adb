// The kept environment and the changes start-up makes before Qt starts.
#include "startup/environment.h"

#include <QCoreApplication>

#include <cstdlib>

namespace startup {
namespace {

// Empty until KeepUserEnvironment runs, which sets a kept environment without variables apart from
// none kept.
std::optional<QProcessEnvironment> kept;

}  // namespace

// A later call would replace the copy, taking in whatever SetVariable and UnsetVariable had
// changed by then.
void KeepUserEnvironment() { kept = QProcessEnvironment::systemEnvironment(); }

QProcessEnvironment UserEnvironment() { return kept ? *kept : QProcessEnvironment::systemEnvironment(); }

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // The text is copied because a later setenv or unsetenv may invalidate getenv's pointer.
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::optional<std::string> NonEmptyVariable(const char* name) {
  std::optional<std::string> value = Variable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> UserVariable(const char* name) {
  if (!kept) return Variable(name);
  const QString key = QString::fromLatin1(name);
  // value() gives an empty string for an unset variable as well, so only this test tells the two
  // apart.
  if (!kept->contains(key)) return std::nullopt;
  return kept->value(key).toStdString();
}

void SetVariable(const char* name, const char* value) {
  // The assertion is compiled out of release builds, so there the order rests on the caller.
  Q_ASSERT_X(QCoreApplication::instance() == nullptr, name, "the environment changed while Qt runs");
  ::setenv(name, value, 1);
}

void UnsetVariable(const char* name) {
  Q_ASSERT_X(QCoreApplication::instance() == nullptr, name, "the environment changed while Qt runs");
  ::unsetenv(name);
}

}  // namespace startup
