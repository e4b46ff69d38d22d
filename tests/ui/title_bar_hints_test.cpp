// The web-client window on a real X display: what its native window asks
// the window manager for, read back from the display server. A border and
// a title bar (caption and close box), to be moved and closed: no window
// menu, so no icon button.

#include <QTest>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

#include "tests/ui/gui_test_support.h"
#include "ui/form/title_bar_hints.h"
#include "ui/form/main_window.h"
#include "ui/form/web_client_window.h"

namespace {

using MotifHints = std::array<std::uint32_t, 5>;

// flags functions|decorations; functions move|close; decorations
// border|title.
const QString kCaptionAndClose = QStringLiteral("flags 3 functions 24 decorations a");
// functions resize|move|minimize|close; decorations border|resize
// handles|title|menu|minimize: everything but maximise.
const QString kNoMaximise = QStringLiteral("flags 3 functions 2e decorations 3e");

// The window's _MOTIF_WM_HINTS as the display server holds them, read on a
// connection of the test's own; nothing when the window has none.
std::optional<MotifHints> ReadMotifHints(WId window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<MotifHints> hints;
  if (xcb_connection_has_error(connection) == 0) {
    constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(kName)), kName),
        nullptr);
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* property = xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom->atom, XCB_GET_PROPERTY_TYPE_ANY,
                           0, 5),
          nullptr);
      if (property != nullptr && property->format == 32 && xcb_get_property_value_length(property) == 20) {
        hints.emplace();
        std::memcpy(hints->data(), xcb_get_property_value(property), 20);
      }
      std::free(property);
    }
    std::free(atom);
  }
  xcb_disconnect(connection);
  return hints;
}

QString MotifHintsOf(WId window) {
  const std::optional<MotifHints> hints = ReadMotifHints(window);
  if (!hints) return QStringLiteral("none");
  return QStringLiteral("flags %1 functions %2 decorations %3")
      .arg((*hints)[0], 0, 16)
      .arg((*hints)[1], 0, 16)
      .arg((*hints)[2], 0, 16);
}

// A dialog whose native window can be made anew, as Qt does when a window's
// kind of surface changes.
class RemadeDialog : public QWidget {
 public:
  RemadeDialog() : QWidget(nullptr, Qt::Dialog) { resize(200, 100); }
  void RemakeNativeWindow() {
    destroy();
    create();
  }
};

}  // namespace

class TitleBarHintsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) QSKIP("needs an X display (run under xvfb-run)");
  }

  void webClientWindowAsksForCaptionAndCloseOnly() {
    umbra::ui::TForm4 form;
    const QString caption = form.windowTitle();
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(MotifHintsOf(form.winId()), kCaptionAndClose);
    QCOMPARE(form.windowTitle(), caption);

    // Shown again after a close, which only hides it.
    form.close();
    QTRY_VERIFY(!form.isVisible());
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(MotifHintsOf(form.winId()), kCaptionAndClose);
  }

  // The main window's controls stand where they were placed: it can be
  // resized and minimised, but not maximised.
  void mainWindowOffersNoMaximise() {
    umbra::ui::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(MotifHintsOf(form.winId()), kNoMaximise);
  }

  // A native window made anew comes with Qt's own hints, which ask for the
  // window menu; they are replaced before it is ever mapped. (The browser
  // in the web-client window does not survive its window being remade
  // behind Qt's back, so a plain dialog stands in.)
  void hintsOutliveANativeWindowMadeAnew() {
    RemadeDialog dialog;
    umbra::ui::AskForCaptionAndCloseOnly(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(MotifHintsOf(dialog.winId()), kCaptionAndClose);

    dialog.hide();
    const WId before = dialog.winId();
    dialog.RemakeNativeWindow();
    QVERIFY(dialog.internalWinId() != 0);
    QVERIFY(dialog.internalWinId() != before);
    QTRY_COMPARE(MotifHintsOf(dialog.internalWinId()), kCaptionAndClose);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(MotifHintsOf(dialog.winId()), kCaptionAndClose);
  }
};

UMBRASCOPE_GUI_TEST_MAIN(TitleBarHintsTest)
#include "title_bar_hints_test.moc"
