#include "ui/form/web_client_window.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <utility>
#include <QWebEngineView>

#include "ui/form/browser_navigation.h"
#include "ui/form/browser_surface.h"
#include "ui/form/error_display.h"
#include "ui/form/form_builder.h"
#include "ui/form/title_bar_hints.h"
#include "form/web_client_window_form.h"
#include "form/web_services.h"

namespace umbra::ui {

TForm4::TForm4() : QWidget(nullptr, Qt::Dialog) {
  const FormControls controls = BuildForm(*this, WebClientWindowForm());
  WebBrowser1 = controls.Get<QWebEngineView>("WebBrowser1");
  DrawWithOpenGlFromTheStart(*this);
  // Caption and close box only: no icon. Qt would show the program's icon
  // for a window without one of its own, so it gets an empty one; and the
  // window manager would draw a window-menu button for the menu Qt asks for.
  QPixmap none(16, 16);
  none.fill(Qt::transparent);
  setWindowIcon(QIcon(none));
  AskForCaptionAndCloseOnly(*this);
  // An error in the create handler is shown, and the window is made all the
  // same.
  RunHandler([this] { FormCreate(); });
}

void TForm4::FormCreate() { setWindowState(windowState() | Qt::WindowMaximized); }

void TForm4::LoadPages() {
  // Loading starts at start-up, so the web client is ready by the time the
  // user asks for it.
  RunHandler([this] { Navigate(*WebBrowser1, AddressUrl(PageAddress(WebPage::WebClientStart, {}))); });
}

void TForm4::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) FitFrameToState();
  QWidget::changeEvent(event);
}

void TForm4::FitFrameToState() {
  // A frame of fixed size is one the window manager will not maximise, so
  // the size is fixed only while the window is not maximised. Maximised, the
  // frame still cannot be dragged; restored, it has its design size.
  if (windowState().testFlag(Qt::WindowMaximized)) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    maximized_ = true;
  } else {
    const FormDescription& form = WebClientWindowForm();
    setFixedSize(form.clientWidth, form.clientHeight);
    // Maximised at creation, before it was ever shown, the window has no
    // place of its own to return to: it returns to its design place.
    if (std::exchange(maximized_, false)) move(form.left, form.top);
  }
}

void TForm4::Show() {
  show();
  raise();
  activateWindow();
}

}  // namespace umbra::ui
