#include "ui/form/title_bar_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace umbra::ui {
namespace {

// The Motif window manager hints: which fields count, then the functions
// and decorations asked for.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimize = 1u << 3;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimize = 1u << 5;

struct MotifHints {
  std::uint32_t functions;
  std::uint32_t decorations;
};
constexpr MotifHints kCaptionAndClose{kFunctionMove | kFunctionClose, kDecorationBorder | kDecorationTitle};
constexpr MotifHints kNoMaximise{kFunctionResize | kFunctionMove | kFunctionMinimize | kFunctionClose,
                                 kDecorationBorder | kDecorationResizeHandle | kDecorationTitle |
                                     kDecorationMenu | kDecorationMinimize};

constexpr char kHintsAtom[] = "_MOTIF_WM_HINTS";

void SetHints(const QWidget& window, MotifHints asked) {
  // Other platforms may answer for X11 too (offscreen does, with no
  // display behind it); only xcb's windows are X windows.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const WId id = window.internalWinId();
  if (x11 == nullptr || x11->connection() == nullptr || id == 0) return;
  xcb_connection_t* connection = x11->connection();
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kHintsAtom)), kHintsAtom),
      nullptr);
  if (reply == nullptr) return;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  // flags, functions, decorations, input mode, status
  const std::array<std::uint32_t, 5> hints{kHintsFunctions | kHintsDecorations, asked.functions,
                                           asked.decorations, 0, 0};
  // Qt's own requests go out on the same connection, in order: this one
  // comes after the hints Qt set and before the window is mapped.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id), atom, atom, 32,
                      static_cast<std::uint32_t>(hints.size()), hints.data());
  xcb_flush(connection);
}

// Sets the hints again where Qt may have set its own: a window's Show event
// comes after its native window is made and before it is mapped; a native
// window made anew comes with Qt's hints, and one holding a browser is made
// anew while it is being shown, after its Show event and before its map.
class KeptHints : public QObject {
 public:
  KeptHints(QWidget& window, MotifHints hints) : QObject(&window), hints_(hints) {
    window.installEventFilter(this);
    SetHints(window, hints_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
      SetHints(*static_cast<QWidget*>(watched), hints_);
    }
    return false;
  }

 private:
  MotifHints hints_;
};

}  // namespace

void AskForCaptionAndCloseOnly(QWidget& window) { new KeptHints(window, kCaptionAndClose); }

void AskForNoMaximise(QWidget& window) { new KeptHints(window, kNoMaximise); }

}  // namespace umbra::ui
