#include "app/application.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>

#include <clocale>

#include "core/version.h"

namespace ferrow {

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt sets the C library's locale from the environment; file text must keep using '.'.
  std::setlocale(LC_NUMERIC, "C");
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8(ProgramName()));
  QImage image(512, 512, QImage::Format_RGB32);
  image.fill(QColor(0x9F, 0xCD, 0xCD));
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(image));
  auto* scroll = new QScrollArea;
  scroll->setWidget(label);
  window.setCentralWidget(scroll);
  window.resize(800, 600);
  window.show();
  return app.exec();
}

}  // namespace ferrow
