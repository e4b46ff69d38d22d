#include "ui/form/browser_surface.h"

#include <QGuiApplication>
#include <QOpenGLWidget>

namespace umbra::ui {

void DrawWithOpenGlFromTheStart(QWidget& window) {
  // Only where the browsers draw with OpenGL: the desktop's window systems.
  // Elsewhere (the offscreen platform the tests use) they draw without it,
  // no window is made again, and a window told to draw with OpenGL there
  // would have nothing to draw with.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return;
  // Never shown and never in anyone's way: it is there for what it tells Qt
  // when the window is made.
  auto* surface = new QOpenGLWidget(&window);
  surface->setObjectName(QStringLiteral("OpenGlFromTheStart"));
  surface->setAttribute(Qt::WA_TransparentForMouseEvents);
  surface->setFocusPolicy(Qt::NoFocus);
  surface->setGeometry(0, 0, 0, 0);
  surface->hide();
}

}  // namespace umbra::ui
