#include "tools/watch_console/console_view.h"

#include <string_view>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "net/http_client.h"
#include "tools/watch_console/event_json.h"

namespace umbra::console {

namespace {

void PrintLine(std::FILE* out, const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  std::fputc('\n', out);
  std::fflush(out);  // a watcher's output is read as it comes
}

// The caption and the whole list, converted at once. That gives the same
// bytes as converting number by number: "," is never the second byte of a GBK
// character, so no character (nor a broken one) reaches across it.
void PrintList(std::FILE* out, std::string_view caption, const NumberList& list) {
  const std::string utf8 = GbkToUtf8(list.Joined());
  std::fwrite(caption.data(), 1, caption.size(), out);
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

std::vector<std::string> Numbers(const NumberList& list) {
  std::vector<std::string> numbers;
  numbers.reserve(list.size());
  list.ForEach([&numbers](std::string_view number) { numbers.emplace_back(number); });
  return numbers;
}

}  // namespace

ConsoleView::ConsoleView(std::FILE* out, std::FILE* messages, OutputForm form, const names::NameBook* names)
    : out_(out), messages_(messages), form_(form), names_(names), cancelled_(net::ExchangeCancelled().what()) {}

void ConsoleView::Draw(WatchReport report) {
  // Taken, not copied: the lists of a long watch run to megabytes.
  if (report.lists) lists_ = std::move(*report.lists);
  for (const EventLine& line : report.events) {
    if (line.kind() == EventLine::Kind::Failure && line.Message() == cancelled_) continue;
    if (form_ == OutputForm::Text) {
      PrintLine(out_, GbkToUtf8(line.Text()));
      continue;
    }
    const bool named = names_ != nullptr && line.kind() == EventLine::Kind::Change;
    PrintLine(out_, EventJson(line, named ? names_->NameOf(line.Number()) : nullptr));
  }
  for (const std::optional<std::string>* shown : {&report.message, &report.error}) {
    if (!*shown) continue;
    messageShown_ = true;
    PrintLine(messages_, GbkToUtf8(**shown));
  }
}

void ConsoleView::PrintLists() const {
  if (form_ == OutputForm::Json) {
    PrintLine(out_, ListsJson(Numbers(lists_.online), Numbers(lists_.offline)));
    return;
  }
  PrintList(out_, "在线状态: ", lists_.online);
  PrintList(out_, "离线状态: ", lists_.offline);
}

}  // namespace umbra::console
