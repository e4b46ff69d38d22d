#include "tools/watch_console/console_view.h"

#include <utility>
#include <vector>

#include "base/gbk.h"
#include "tools/watch_console/event_json.h"

namespace umbra::console {

namespace {

void PrintLine(std::FILE* out, const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  std::fputc('\n', out);
  std::fflush(out);  // a watcher's output is read as it comes
}

template <typename List>
void AppendNumber(List& list, std::string_view number) {
  if (!list.ends.empty()) list.text += ',';
  list.text += number;
  list.ends.push_back(list.text.size());
}

// The caption and the whole list, converted at once. That gives the same
// bytes as converting number by number: "," is never the second byte of a GBK
// character, so no character (nor a broken one) reaches across it.
void PrintList(std::FILE* out, std::string_view caption, const std::string& gbkList) {
  const std::string utf8 = GbkToUtf8(gbkList);
  std::fwrite(caption.data(), 1, caption.size(), out);
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

// The numbers of a list kept as one text, where the view put them.
template <typename List>
std::vector<std::string> Numbers(const List& list) {
  std::vector<std::string> numbers;
  numbers.reserve(list.ends.size());
  std::size_t start = 0;
  for (const std::size_t end : list.ends) {
    numbers.emplace_back(list.text, start, end - start);
    start = end + 1;
  }
  return numbers;
}

}  // namespace

ConsoleView::ConsoleView(std::string numbers, std::string refresh, std::FILE* out, std::FILE* messages,
                         OutputForm form, const names::NameBook* names)
    : numbers_(std::move(numbers)),
      refresh_(std::move(refresh)),
      out_(out),
      messages_(messages),
      form_(form),
      names_(names) {}

void ConsoleView::ClearList(WatchList list) {
  // Emptied, not freed: the next scan lists as many numbers again.
  for (JoinedList* joined : {list == WatchList::Online ? &online_ : nullptr, list == WatchList::Offline ? &offline_ : nullptr}) {
    if (joined == nullptr) continue;
    joined->text.clear();
    joined->ends.clear();
  }
}

void ConsoleView::AppendAndSelect(WatchList list, std::string_view line) {
  switch (list) {
    case WatchList::Online:
      AppendNumber(online_, line);
      break;
    case WatchList::Offline:
      AppendNumber(offline_, line);
      break;
    case WatchList::EventLog:
      break;
  }
}

void ConsoleView::AppendEvent(const EventLine& line) {
  if (form_ == OutputForm::Text) {
    PrintLine(out_, GbkToUtf8(line.text));
    return;
  }
  const bool named = names_ != nullptr && line.kind == EventLine::Kind::Change;
  PrintLine(out_, EventJson(line, named ? names_->NameOf(line.number) : nullptr));
}

void ConsoleView::ShowMessage(const std::string& text) {
  messageShown_ = true;
  PrintLine(messages_, GbkToUtf8(text));
}

void ConsoleView::PrintLists() {
  if (form_ == OutputForm::Json) {
    PrintLine(out_, ListsJson(Numbers(online_), Numbers(offline_)));
    return;
  }
  PrintList(out_, "在线状态: ", online_.text);
  PrintList(out_, "离线状态: ", offline_.text);
}

}  // namespace umbra::console
