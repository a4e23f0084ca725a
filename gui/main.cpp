#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("QLX");
  window.resize(933, 568);
  window.show();
  return QApplication::exec();
}
