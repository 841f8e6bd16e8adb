// Checks that the kept environment is the user's, byte for byte, whatever start-up changes afterwards.
#include "startup/environment.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <string>

namespace startup {
namespace {

// What a program started in the kept environment sees: `env`'s own listing of it, sorted.
QByteArray SeenByAProgram(const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral("/usr/bin/env"), {});
  EXPECT_TRUE(process.waitForFinished(10000));
  QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
  std::sort(lines.begin(), lines.end());
  return lines.join('\n');
}

TEST(Environment, AProgramStartedLaterGetsTheUsersOwnExactly) {
  // Bytes that are no UTF-8, blanks and an empty value travel as they are.
  setenv("KELBAST_LATIN1", "caf\xe9", 1);
  setenv("KELBAST_BLANKS", " two  blanks ", 1);
  setenv("KELBAST_EMPTY", "", 1);
  setenv("KELBAST_REMOVED", "kept", 1);
  unsetenv("KELBAST_ADDED");
  const QByteArray before = SeenByAProgram(QProcessEnvironment::systemEnvironment());
  KeepUserEnvironment();
  SetVariable("KELBAST_ADDED", "by start-up");
  SetVariable("KELBAST_BLANKS", "changed");
  UnsetVariable("KELBAST_REMOVED");

  EXPECT_EQ(SeenByAProgram(UserEnvironment()), before);
  EXPECT_NE(SeenByAProgram(QProcessEnvironment::systemEnvironment()), before);
  EXPECT_EQ(UserVariable("KELBAST_REMOVED"), "kept");
  EXPECT_EQ(UserVariable("KELBAST_ADDED"), std::nullopt);
  EXPECT_EQ(UserVariable("KELBAST_EMPTY"), "");
}

TEST(Environment, AnEmptyVariableIsTakenAsUnset) {
  setenv("KELBAST_EMPTY", "", 1);
  setenv("KELBAST_BLANK", " ", 1);
  unsetenv("KELBAST_UNSET");
  EXPECT_EQ(NonEmptyVariable("KELBAST_EMPTY"), std::nullopt);
  EXPECT_EQ(NonEmptyVariable("KELBAST_UNSET"), std::nullopt);
  EXPECT_EQ(NonEmptyVariable("KELBAST_BLANK"), " ");
  EXPECT_EQ(Variable("KELBAST_EMPTY"), "");
}

}  // namespace
}  // namespace startup
