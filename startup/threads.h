// Start-up where a resource limit leaves no room for the threads Qt starts: one line and exit status 1.
#pragma once

namespace startup {

// Qt starts threads that it then waits on (the X connection's event reader, the D-Bus connections, the
// helpers that paint large areas), and where one cannot start, Qt warns and waits for good. From now on, a
// thread that cannot start, whichever library of the process starts it, ends the program with "<program>:
// cannot start a thread: <cause>" and status 1.
// Not in a sanitized build, whose runtime stands in front of the thread library itself.
void EndWhenAThreadCannotStart(const char* program);

}  // namespace startup
