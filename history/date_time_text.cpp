#include "history/date_time_text.h"

#include "base/regional_format.h"
#include "history/event_texts.h"

namespace umbra {

std::string DateTimeText(const LocalDateTime& at) {
  std::string text = ShortDateText(at);
  // At exactly midnight the date stands alone.
  if (at.hour != 0 || at.minute != 0 || at.second != 0) {
    text += ' ';
    text += LongTimeText(at);
  }
  return text;
}

std::string HistoryLineText(const LocalDateTime& at, std::string_view eventText) {
  std::string line = DateTimeText(at);
  line += texts::kLineSeparator;
  line += eventText;
  return line;
}

}  // namespace umbra
