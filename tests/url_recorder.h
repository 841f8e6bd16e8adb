// Catches what the program asks the desktop to open, in place of a browser.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kelbast::testing {

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace kelbast::testing
