// The texts of tests/fixtures/long_texts.txt that are hard to lay out, for the text boxes' tests and benchmarks.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelbast::testing {

struct LongText {
  QString name;
  QString text;  // the piece repeated to at least the length asked for
};

// Each text of the fixture at `path`, its piece repeated to `length` characters or a little more: a box
// cuts it to its limit as it would a paste. None where the file cannot be read.
inline std::vector<LongText> LongTexts(const QString& path, int length) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<LongText> texts;
  for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (line.startsWith(QLatin1Char('#')) || tab < 0) continue;
    // The piece, its escapes read as the characters they stand for.
    const QString escaped = line.mid(tab + 1);
    QString piece;
    for (qsizetype at = 0; at < escaped.size(); ++at) {
      const bool small = escaped.mid(at, 2) == QLatin1String("\\u"), large = escaped.mid(at, 2) == QLatin1String("\\U");
      if (!small && !large) {
        piece += escaped.at(at);
        continue;
      }
      const int digits = small ? 4 : 8;
      const char32_t code = escaped.mid(at + 2, digits).toUInt(nullptr, 16);
      piece += QString::fromUcs4(&code, 1);
      at += 1 + digits;
    }
    QString text;
    while (text.size() < length) text += piece;
    texts.push_back({line.left(tab), text});
  }
  return texts;
}

}  // namespace kelbast::testing
