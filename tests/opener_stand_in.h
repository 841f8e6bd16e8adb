// A stand-in for the desktop's opener, xdg-open, that records each call (its arguments, its input and its
// environment) and, as the real one does where no browser is found, prints on its output and its errors.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_directory.h"

namespace kelbast::testing {

struct OpenerCall {
  QStringList arguments;
  QString input;            // the file its standard input was
  QStringList environment;  // NAME=value, as the opener got it
};

class OpenerStandIn {
 public:
  OpenerStandIn() {
    std::ofstream script(Directory() + "/xdg-open");
    // Its own tools named in full, so that it runs where its folder is the whole PATH.
    script << "#!/bin/sh\n"
              "echo 'xdg-open stand-in: on its output'\n"
              "echo 'xdg-open stand-in: no method available' >&2\n"
              "out=$(/bin/mktemp \"${0%/*}/call.XXXXXX\") || exit 1\n"
              "{ printf '%s\\n' \"$#\" \"$@\"; /bin/readlink /proc/$$/fd/0 || echo unknown; /usr/bin/env; } "
              ">\"$out.tmp\" &&\n"
              "  /bin/mv \"$out.tmp\" \"$out.done\"\n";
    script.close();
    SetRunnable(true);
  }

  // Whether the stand-in can be run; where it cannot, no opener is found along the PATH.
  void SetRunnable(bool runnable) const {
    QFile::setPermissions(QString::fromStdString(Directory() + "/xdg-open"),
                          QFile::ReadOwner | QFile::WriteOwner | (runnable ? QFile::ExeOwner : QFile::Permissions()));
  }

  const std::string& Directory() const { return scratch_.Path(); }

  // An environment whose PATH leads to the stand-in, with `variables` (NAME=value) besides.
  QProcessEnvironment Environment(const QStringList& variables = {}) const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QString::fromStdString(Directory()) + QStringLiteral(":/usr/bin:/bin"));
    for (const QString& variable : variables) {
      environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    }
    return environment;
  }

  // The calls recorded so far, once there are `count` of them or five seconds have passed.
  std::vector<OpenerCall> Calls(std::size_t count) const {
    const QDir directory(QString::fromStdString(Directory()));
    QElapsedTimer waited;
    waited.start();
    QStringList done;
    for (;;) {
      done = directory.entryList({QStringLiteral("call.*.done")}, QDir::Files, QDir::Time | QDir::Reversed);
      if (static_cast<std::size_t>(done.size()) >= count || waited.elapsed() > 5000) break;
      QThread::msleep(10);
    }
    std::vector<OpenerCall> calls;
    for (const QString& name : done) {
      QFile file(directory.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
      const int arguments = lines.isEmpty() ? 0 : lines.takeFirst().toInt();
      OpenerCall call;
      call.arguments = lines.mid(0, arguments);
      call.input = lines.value(arguments);
      call.environment = lines.mid(arguments + 1);
      call.environment.removeAll(QString());
      calls.push_back(call);
    }
    return calls;
  }

  // Forgets the calls recorded so far.
  void Clear() const {
    const QDir directory(QString::fromStdString(Directory()));
    for (const QString& name : directory.entryList({QStringLiteral("call.*")}, QDir::Files)) {
      QFile::remove(directory.filePath(name));
    }
  }

 private:
  ScratchDirectory scratch_;
};

// The stand-in that the widget tests' application finds along its PATH (tests/qt_main.cpp).
const OpenerStandIn& ApplicationOpener();

}  // namespace kelbast::testing
