// Writes the decoder fuzzer's first corpus: the window's picture, the sample pictures and the damaged copies.
#include <QFile>

#include <cstdio>
#include <string>

#include "tools/sample_pictures.h"

namespace {

// Reads one picture whole, then writes it, the encoded samples and the damaged copies made from
// its bytes into a directory. Each file is attempted even after an earlier one fails. The failures
// gather in one flag that decides the exit code at the end.
bool Write(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kelbast-make-fuzz-seeds PICTURE DIRECTORY\n", stderr);
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "kelbast-make-fuzz-seeds: cannot read %s\n", argv[1]);
    return 1;
  }
  const QByteArray picture = source.readAll();
  const std::string directory = argv[2];
  bool written = Write(directory + "/window.jpg", picture);
  for (const auto& sample : kelbast::samples::ValidSamples()) {
    // The write comes first in the expression, since `written && Write(...)` would skip every file
    // after a failure.
    written = Write(directory + "/valid-" + sample.name + ".jpg", sample.bytes) && written;
  }
  for (const auto& copy : kelbast::samples::DamagedCopies(picture)) {
    written = Write(directory + "/damaged-" + copy.name + ".jpg", copy.bytes) && written;
  }
  if (!written) {
    std::fprintf(stderr, "kelbast-make-fuzz-seeds: cannot write into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
