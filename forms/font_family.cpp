// Font families resolved from the installed list and the stand-ins, before the font system is asked.
#include "forms/font_family.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace forms {

QString InstalledFamily(const QString& family) {
  const QStringList installed = QFontDatabase::families();
  // Stand-ins come back in small letters; the installed list spells each family as the font does.
  const auto spelled = [&installed](const QString& name) {
    for (const QString& entry : installed) {
      if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return QString();
  };
  if (QString found = spelled(family); !found.isEmpty()) return found;
  for (const QString& standIn : QFont::substitutes(family)) {
    if (QString found = spelled(standIn); !found.isEmpty()) return found;
  }
  return {};
}

}  // namespace forms
