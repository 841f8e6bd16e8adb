// The window icon read from its embedded PNGs, and set after the window's first frame.
#include "forms/window_icon.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace forms {
namespace {

QImage ReadIcon(const QString& path) {
  // Read as the PNG it is: finding out the format would load every installed image plugin to ask it.
  QImageReader reader(path, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// Waits for the window's first paint: a timer started in it fires once that frame is drawn and shown.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& window, const char* directory) : QObject(&window) {
    drawn_.setSingleShot(true);
    connect(&drawn_, &QTimer::timeout, this, [this, directory] {
      QApplication::setWindowIcon(ReadWindowIcon(directory));
      deleteLater();
    });
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      drawn_.start(0);
    }
    return false;
  }

 private:
  QTimer drawn_;
};

}  // namespace

QIcon ReadWindowIcon(const char* directory) {
  QIcon icon;
  QDirIterator icons(QString::fromLatin1(directory), QDir::Files);
  while (icons.hasNext()) icon.addPixmap(QPixmap::fromImage(ReadIcon(icons.next())));
  // The embedded icon is the installed one; looking it up in the icon theme would only cost start-up time.
  return icon;
}

void SetWindowIconOnceDrawn(QWidget& window, const char* directory) { new AfterFirstPaint(window, directory); }

}  // namespace forms
