// The process's environment: changed only before Qt starts; the user's own kept for the browser.
#pragma once

#include <QProcessEnvironment>

#include <optional>
#include <string>

namespace startup {

// Qt's threads may read the environment once its application object exists, so start-up changes it only
// before then and never undoes a change. Programs the window starts, such as the browser, get the kept one.

// Keeps the environment as it is, before start-up changes anything; UserEnvironment gives it (or the process's).
void KeepUserEnvironment();
QProcessEnvironment UserEnvironment();

// A variable of this process's environment, or of the kept one; none where unset (NonEmptyVariable: or empty).
std::optional<std::string> Variable(const char* name);
std::optional<std::string> NonEmptyVariable(const char* name);
std::optional<std::string> UserVariable(const char* name);

// Sets or removes a variable of this process, only before Qt's application object exists.
void SetVariable(const char* name, const char* value);
void UnsetVariable(const char* name);

}  // namespace startup
