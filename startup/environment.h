// The process's environment: changed only before Qt starts; the user's own kept for the browser.
#pragma once

#include <QProcessEnvironment>

#include <optional>
#include <string>

namespace startup {

// Qt runs threads of its own from the moment its application object is made (the X connection's event
// reader, the D-Bus connections), and any of them may read the environment. Changing it while another
// thread reads it is undefined behaviour, so every change start-up makes happens before that object
// exists, and none is ever undone. Programs the window starts, such as the browser, get the environment
// kept here instead, exactly as the user gave it.

// Keeps the environment as it is now: the first step of start-up, before anything is changed.
void KeepUserEnvironment();

// The environment as it was kept; the process's own where nothing was kept.
QProcessEnvironment UserEnvironment();

// One variable of this process's own environment; nothing where it is unset.
std::optional<std::string> Variable(const char* name);
// The same where it holds something; nothing where it is unset or empty, which programs take alike.
std::optional<std::string> NonEmptyVariable(const char* name);

// One variable of the kept environment; nothing where it is unset.
std::optional<std::string> UserVariable(const char* name);

// Sets or removes a variable of this process. Only before Qt's application object exists (see above).
void SetVariable(const char* name, const char* value);
void UnsetVariable(const char* name);

}  // namespace startup
