// The floor of the start-up benchmark: the least a program with a browser
// in its window does before that window is on screen. One QWebEngineView,
// as large as the program's main window, loading an empty page.

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QWebEngineView view;
  view.setWindowTitle(QStringLiteral("minimal-webengine-window"));
  view.resize(794, 594);
  view.load(QUrl(QStringLiteral("about:blank")));
  view.show();
  return QApplication::exec();
}
