// Saves what an X display shows as a PNG: the whole screen, or one window
// given by its X window id (decimal or 0x hex), the way it appears there.
// Or says whether a part of a window has been painted: more than one colour
// shows there (a page's text on its background), not a flat fill.
//
//   umbrascope_screen_grab out.png [window-id]
//   umbrascope_screen_grab --painted window-id x y width height   (exit 0: painted, 1: not yet)

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace {

bool ReadNumber(const char* text, qulonglong& value) {
  bool ok = false;
  value = QString::fromLocal8Bit(text).toULongLong(&ok, 0);
  return ok;
}

bool HoldsMoreThanOneColour(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool painted = argc >= 2 && std::strcmp(argv[1], "--painted") == 0;
  if (painted ? argc != 7 : (argc < 2 || argc > 3)) {
    std::fprintf(stderr, "usage: %s out.png [window-id]\n       %s --painted window-id x y width height\n",
                 argv[0], argv[0]);
    return 2;
  }
  QGuiApplication application(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::fprintf(stderr, "no screen\n");
    return 1;
  }
  if (painted) {
    qulonglong numbers[5] = {};
    for (int i = 0; i < 5; ++i) {
      if (!ReadNumber(argv[2 + i], numbers[i])) {
        std::fprintf(stderr, "not a number: %s\n", argv[2 + i]);
        return 2;
      }
    }
    const QPixmap part = screen->grabWindow(static_cast<WId>(numbers[0]), static_cast<int>(numbers[1]),
                                            static_cast<int>(numbers[2]), static_cast<int>(numbers[3]),
                                            static_cast<int>(numbers[4]));
    return HoldsMoreThanOneColour(part.toImage()) ? 0 : 1;
  }
  qulonglong window = 0;
  if (argc == 3 && !ReadNumber(argv[2], window)) {
    std::fprintf(stderr, "not a window id: %s\n", argv[2]);
    return 2;
  }
  const QPixmap shot = screen->grabWindow(static_cast<WId>(window));
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot grab or save\n");
    return 1;
  }
  return 0;
}
