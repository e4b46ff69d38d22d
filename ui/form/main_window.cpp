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
  for (const std::string& choice : settings::RefreshChoices()) {
    refreshTime_->addItem(FromGbk(choice));
  }
  ShowFields({std::string(), settings::kDefaultRefreshTime});
}

WatchFields TForm1::Fields() const {
  return {ToGbk(numbers_->text()), ToGbk(refreshTime_->currentText())};
}

void TForm1::ShowFields(const WatchFields& fields) {
  numbers_->setText(FromGbk(fields.numbers));
  // A long list opens at its first number, where the user reads from.
  numbers_->setCursorPosition(0);
  // Qt selects the first choice as soon as a list gets one; the box must
  // show the stored text with no choice selected.
  refreshTime_->setCurrentIndex(-1);
  refreshTime_->setEditText(FromGbk(fields.refresh));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The watch goes first: a scan still out is given up, so the program ends
  // now rather than when the endpoint answers, and nothing of it reaches the
  // lists any more; the fields are kept for the next run.
  closed_ = true;
  drawing_ = Drawing{};
  if (control_ != nullptr) control_->Close(Fields());
  event->accept();
  emit Closed();
}

void TForm1::Query() {
  if (noticeWindow_ != nullptr) noticeWindow_->ShowModal();
  // "忽略" in the notice window has closed this window and ended the program
  // by now. A watch started here would run one scan against the endpoint
  // for a window nobody sees any more, so none is started.
  if (closed_ || control_ == nullptr) return;
  control_->Start(Fields());
}

void TForm1::StopWatching() {
  if (control_ != nullptr) control_->Stop();
}

void TForm1::ShowNotice() {
  if (noticeWindow_ != nullptr) noticeWindow_->ShowModal();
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

bool TForm1::DrawReport(const WatchReport& report, const std::function<bool()>& more) {
  if (drawing_.report != &report) {
    drawing_ = Drawing{&report, report.lists ? Drawing::Step::Online : Drawing::Step::Events, 0};
    // The scan empties both lists as soon as its reply has come, before
    // either gets a line.
    if (report.lists) {
      onlineList_->clear();
      offlineList_->clear();
    }
  }
  if (!DrawLines(more)) return false;
  queryButton_->setEnabled(report.queryEnabled);
  stopButton_->setEnabled(report.stopEnabled);
  drawing_ = Drawing{};
  return true;
}

bool TForm1::DrawLines(const std::function<bool()>& more) {
  const WatchReport& report = *drawing_.report;
  for (;;) {
    TListBox* box = nullptr;
    std::size_t count = 0;
    switch (drawing_.step) {
      case Drawing::Step::Online:
        box = onlineList_;
        count = report.lists->online.size();
        break;
      case Drawing::Step::Offline:
        box = offlineList_;
        count = report.lists->offline.size();
        break;
      case Drawing::Step::Events:
        box = eventLog_;
        count = report.events.size();
        break;
      case Drawing::Step::Buttons:
        return true;
    }
    // Each line is appended and selected, as the scan listed it, with the
    // number it is about for its tooltip.
    const auto bytes = [](std::string_view text) {
      return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    while (drawing_.next < count) {
      const std::size_t i = drawing_.next++;
      if (drawing_.step == Drawing::Step::Events) {
        const EventLine& event = report.events[i];
        const bool change = event.kind() == EventLine::Kind::Change;
        box->AppendAndSelect(FromGbk(event.Text()), bytes(event.Text()),
                             change ? bytes(event.Number()) : QByteArray());
      } else {
        const std::string_view number = drawing_.step == Drawing::Step::Online ? report.lists->online[i]
                                                                               : report.lists->offline[i];
        box->AppendAndSelect(FromGbk(number), bytes(number), bytes(number));
      }
      if (!more()) return false;
    }
    drawing_.step = static_cast<Drawing::Step>(static_cast<int>(drawing_.step) + 1);
    drawing_.next = 0;
  }
}

void TForm1::SetNameOf(const std::function<QString(const QByteArray& numberGbk)>& nameOf) {
  for (TListBox* list : {onlineList_, offlineList_, eventLog_}) list->SetNameOf(nameOf);
}

void TForm1::ShowMessage(const std::string& textGbk) { MessageBox::ShowPlain(FromGbk(textGbk)); }

}  // namespace umbra::ui
