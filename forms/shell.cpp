// The open request through Qt's desktop services.
#include "forms/shell.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace forms {

bool ShellOpen(const std::string& address) {
  const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace forms
