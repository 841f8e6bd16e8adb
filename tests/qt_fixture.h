// The expected listings as the text boxes hold them: lines of QString.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "tests/fixture.h"

namespace kelbast::testing {

inline QStringList ToQt(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list.push_back(QString::fromStdString(line));
  return list;
}

}  // namespace kelbast::testing
