// The main window's controls and handlers under the designer's names, mapped
// to what they are and what they do. No other file names them.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>

#include "ui/form/bit_btn.h"
#include "ui/form/browser_surface.h"
#include "ui/form/error_display.h"
#include "ui/form/form_builder.h"
#include "ui/form/list_box.h"
#include "ui/form/main_window.h"
#include "form/main_window_form.h"
#include "ui/form/number_menu.h"
#include "ui/form/pictures.h"
#include "ui/form/title_bar_hints.h"
#include "ui/form/xp_button.h"

namespace umbra::ui {

struct TForm1::Binding {
  static void Button1Click(TForm1& form) { form.Query(); }
  static void Button2Click(TForm1& form) { form.StopWatching(); }
  static void Button3Click(TForm1& form) { form.ShowNotice(); }
  static void ListBox1DblClick(TForm1& form) { form.AskForHistoryFile(*form.onlineList_); }
  static void ListBox2DblClick(TForm1& form) { form.AskForHistoryFile(*form.offlineList_); }
  // The lookup box. "登陆3GQQ" opens its page in WebBrowser1; the four
  // lookups with Edit1's number and "好友业务查看" open theirs in WebBrowser3.
  static void XPButton2Click(TForm1& form) { form.OpenPage(*form.mobileBrowser_, WebPage::MobileLogin); }
  static void XPButton3Click(TForm1& form) { form.OpenNumberPage(WebPage::AvatarShow); }
  static void XPButton4Click(TForm1& form) { form.OpenNumberPage(WebPage::QuestionProfile); }
  static void XPButton5Click(TForm1& form) { form.OpenNumberPage(WebPage::PersonalSpace); }
  static void XPButton6Click(TForm1& form) { form.OpenNumberPage(WebPage::QuestionAlbum); }
  static void XPButton7Click(TForm1& form) { form.ShowNotYetUsableNotice(); }
  static void XPButton8Click(TForm1& form) { form.ShowWebClient(); }
  static void XPButton9Click(TForm1& form) { form.OpenPage(*form.lookupBrowser_, WebPage::FriendServices); }
  static void BitBtn1Click(TForm1& form) { form.ShowClickPicturesNotice(); }
  static void BitBtn2Click(TForm1& form) { form.ShowClickPicturesNotice(); }

  // An error escaping a handler reaches the default error display, and the
  // program goes on.
  template <class Sender, class Signal>
  static void Bind(TForm1& form, Sender* sender, Signal signal, void (*handler)(TForm1&)) {
    QObject::connect(sender, signal, &form,
                     [&form, handler] { RunHandler([&form, handler] { handler(form); }); });
  }

  static void Make(TForm1& form) {
    const FormControls controls = BuildForm(form, MainWindowForm());
    form.numbers_ = controls.Get<QLineEdit>("QQhaoma");
    form.refreshTime_ = controls.Get<QComboBox>("jiange");
    form.onlineList_ = controls.Get<TListBox>("ListBox1");
    form.offlineList_ = controls.Get<TListBox>("ListBox2");
    form.eventLog_ = controls.Get<TListBox>("ListBox3");
    // A window left watching for months would otherwise keep every line it
    // ever showed; the history files keep them all.
    form.eventLog_->SetMostLines(TForm1::kEventLogLines);
    form.queryButton_ = controls.Get<QPushButton>("Button1");
    form.stopButton_ = controls.Get<QPushButton>("Button2");
    form.banner_ = controls.Get<QWebEngineView>("WebBrowser2");
    form.mobileBrowser_ = controls.Get<QWebEngineView>("WebBrowser1");
    form.lookupBrowser_ = controls.Get<QWebEngineView>("WebBrowser3");
    form.lookupNumber_ = controls.Get<QLineEdit>("Edit1");

    // Button4, XPButton1 and a double-click in the event log do nothing.
    Bind(form, form.queryButton_, &QPushButton::clicked, Button1Click);
    Bind(form, form.stopButton_, &QPushButton::clicked, Button2Click);
    Bind(form, controls.Get<QPushButton>("Button3"), &QPushButton::clicked, Button3Click);
    Bind(form, controls.Get<TXPButton>("XPButton2"), &TXPButton::clicked, XPButton2Click);
    Bind(form, controls.Get<TXPButton>("XPButton3"), &TXPButton::clicked, XPButton3Click);
    Bind(form, controls.Get<TXPButton>("XPButton4"), &TXPButton::clicked, XPButton4Click);
    Bind(form, controls.Get<TXPButton>("XPButton5"), &TXPButton::clicked, XPButton5Click);
    Bind(form, controls.Get<TXPButton>("XPButton6"), &TXPButton::clicked, XPButton6Click);
    Bind(form, controls.Get<TXPButton>("XPButton7"), &TXPButton::clicked, XPButton7Click);
    Bind(form, controls.Get<TXPButton>("XPButton8"), &TXPButton::clicked, XPButton8Click);
    Bind(form, controls.Get<TXPButton>("XPButton9"), &TXPButton::clicked, XPButton9Click);
    Bind(form, controls.Get<TBitBtn>("BitBtn1"), &TBitBtn::clicked, BitBtn1Click);
    Bind(form, controls.Get<TBitBtn>("BitBtn2"), &TBitBtn::clicked, BitBtn2Click);
    Bind(form, form.onlineList_, &TListBox::DblClick, ListBox1DblClick);
    Bind(form, form.offlineList_, &TListBox::DblClick, ListBox2DblClick);

    for (TListBox* list : {form.onlineList_, form.offlineList_}) {
      AddHistoryMenu(*list, [&form](const QByteArray& number) { emit form.HistoryViewWanted(number); });
    }
  }
};

TForm1::TForm1() : QWidget(nullptr) {
  Binding::Make(*this);
  DrawWithOpenGlFromTheStart(*this);
  AskForNoMaximise(*this);
  setWindowIcon(ProgramIcon());
  // An error in the create handler is shown, and the window is made all the
  // same.
  RunHandler([this] { FormCreate(); });
}

}  // namespace umbra::ui
