#include "ui/form/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <optional>
#include <stdexcept>

#include "settings/settings.h"
#include "ui/form/advert_page.h"
#include "ui/form/browser_navigation.h"
#include "ui/form/error_display.h"
#include "ui/form/gbk_text.h"
#include "ui/form/list_box.h"
#include "ui/form/message_box.h"
#include "ui/form/notice_window.h"
#include "ui/form/watch_control.h"
#include "ui/form/web_client_window.h"

namespace umbra::ui {

TForm1::~TForm1() = default;

void TForm1::LoadPages() { banner_->load(AdvertPageUrl()); }

void TForm1::FormCreate() {
  const settings::Settings stored = settings::LoadSettings();
  numbers_->setText(FromGbk(stored.numbers));
  // Qt selects the first choice as soon as a list gets one; the box must
  // show the stored text with no choice selected.
  for (const std::string& choice : settings::RefreshChoices()) {
    refreshTime_->addItem(FromGbk(choice));
  }
  refreshTime_->setCurrentIndex(-1);
  refreshTime_->setEditText(FromGbk(stored.refreshTime));
  storedEndpoint_ = stored.endpoint;
}

void TForm1::FormClose() {
  settings::SaveSettings(ToGbk(numbers_->text()), ToGbk(refreshTime_->currentText()));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The watch goes first: a scan still out is given up, so the program ends
  // now rather than when the endpoint answers, and nothing of it reaches the
  // lists any more.
  if (control_ != nullptr) control_->Quit();
  // A settings file that cannot be written is reported, and the window closes
  // all the same: keeping it open would only meet the same failure at every
  // further try.
  RunHandler([this] { FormClose(); });
  closed_ = true;
  event->accept();
  emit Closed();
}

void TForm1::Query() {
  if (noticeWindow_ != nullptr) noticeWindow_->ShowModal();
  // "忽略" in the notice window has closed this window and ended the program
  // by now. A watch started here would run one scan against the endpoint
  // for a window nobody sees any more, so none is started.
  if (closed_ || control_ == nullptr) return;
  control_->Start();
}

void TForm1::StopWatching() {
  if (control_ != nullptr) control_->Stop();
}

void TForm1::ShowNotice() {
  if (noticeWindow_ != nullptr) noticeWindow_->ShowModal();
}

void TForm1::RefreshTick() {
  // A tick that waited behind a close comes after the window has gone: the
  // program is ending, and no scan starts any more.
  if (closed_ || control_ == nullptr) return;
  control_->Tick();
}

void TForm1::AskForHistoryFile(const TListBox& list) {
  // A double-click on an empty list, or with no line selected, has no
  // number to open.
  const std::optional<QByteArray> number = list.SelectedOriginal();
  if (number) emit HistoryFileWanted(*number);
}

void TForm1::OpenPage(QWebEngineView& browser, WebPage page) {
  Navigate(browser, AddressUrl(PageAddress(page, {})));
}

void TForm1::OpenNumberPage(WebPage page) {
  // Nothing is checked or trimmed: the service answers for whatever the
  // field holds, the initial text included.
  Navigate(*lookupBrowser_, AddressUrl(PageAddress(page, ToGbk(lookupNumber_->text()))));
}

void TForm1::ShowWebClient() {
  if (webClientWindow_ != nullptr) webClientWindow_->Show();
}

void TForm1::ShowNotYetUsableNotice() {
  MessageBox::ShowNotice(this, QStringLiteral("是否好用功能暂时不可以用"),
                         QStringLiteral("友情提醒"), kMbIconQuestion | kMbOk);
}

void TForm1::ShowClickPicturesNotice() {
  MessageBox::ShowNotice(this, QStringLiteral("请先点击上面图片。。。。"), QStringLiteral("提示"),
                         kMbRetryCancel);
}

std::string TForm1::NumbersText() { return ToGbk(numbers_->text()); }

std::string TForm1::RefreshText() { return ToGbk(refreshTime_->currentText()); }

TListBox& TForm1::ListFor(WatchList list) {
  switch (list) {
    case WatchList::Online: return *onlineList_;
    case WatchList::Offline: return *offlineList_;
    case WatchList::EventLog: return *eventLog_;
  }
  throw std::logic_error("unknown list");
}

void TForm1::ClearList(WatchList list) { ListFor(list).clear(); }

void TForm1::AppendAndSelect(WatchList list, std::string_view line) {
  const std::string gbk(line);
  ListFor(list).AppendAndSelect(FromGbk(gbk), QByteArray::fromStdString(gbk));
}

void TForm1::AppendEvent(const EventLine& line) { AppendAndSelect(WatchList::EventLog, line.text); }

void TForm1::ShowMessage(const std::string& text) { MessageBox::ShowPlain(FromGbk(text)); }

void TForm1::SetQueryEnabled(bool enabled) { queryButton_->setEnabled(enabled); }

void TForm1::SetStopEnabled(bool enabled) { stopButton_->setEnabled(enabled); }

}  // namespace umbra::ui
