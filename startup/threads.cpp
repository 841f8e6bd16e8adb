// The program's own pthread_create, in front of the C library's: a thread that cannot start ends it.
#include "startup/threads.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELBAST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KELBAST_SANITIZED 1
#endif
#endif

namespace startup {
namespace {

std::atomic<const char*> endingProgram{nullptr};

}  // namespace

void EndWhenAThreadCannotStart(const char* program) { endingProgram = program; }

}  // namespace startup

#if !defined(KELBAST_SANITIZED)
// Every library of the process, Qt's among them, reaches the thread library through this one: a program's
// own definition comes first in the dynamic linker's search.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  const int result = create(thread, attributes, start, argument);
  const char* program = startup::endingProgram;
  if (result != 0 && program != nullptr) {
    const std::string line = std::string(program) + ": cannot start a thread: " + std::strerror(result) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(1);
  }
  return result;
}
#endif
