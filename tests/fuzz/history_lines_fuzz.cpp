// The input is a history file's bytes. Read as a stream in pieces cut where
// a generator seeded by the input says, it gives the changes and the skipped
// line numbers that its lines give one by one, each read alone with the
// day and month order the stream settled for the file, when the text is cut
// into lines by a plain walk (CR LF, a lone CR, a lone LF). The stream keeps
// the date of the lines before and holds lines back until the file's order
// is known; reading each line alone does neither.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace umbra::fuzz {
namespace {

std::vector<std::string_view> LinesByWalking(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    lines.push_back(text.substr(start, at - start));
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Describe(const HistoryEvent& event) {
  const LocalDateTime& at = event.at;
  return std::to_string(at.year) + "-" + std::to_string(at.month) + "-" + std::to_string(at.day) + " " +
         std::to_string(at.hour) + ":" + std::to_string(at.minute) + ":" + std::to_string(at.second) + " offset " +
         std::to_string(at.utcOffsetSeconds) + " moment " + std::to_string(event.epochSeconds) + " kind " +
         std::to_string(static_cast<int>(event.kind));
}

bool Same(const HistoryEvent& a, const HistoryEvent& b) {
  return a.at.year == b.at.year && a.at.month == b.at.month && a.at.day == b.at.day && a.at.hour == b.at.hour &&
         a.at.minute == b.at.minute && a.at.second == b.at.second &&
         a.at.utcOffsetSeconds == b.at.utcOffsetSeconds && a.epochSeconds == b.epochSeconds && a.kind == b.kind;
}

}  // namespace
}  // namespace umbra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace umbra::fuzz;
  const std::string_view text = AsText(data, size);

  std::vector<umbra::HistoryEvent> read;
  std::vector<std::size_t> skipped;
  std::optional<umbra::DayMonthOrder> order;
  {
    umbra::HistoryLineStream stream([&read](const umbra::HistoryEvent& event) { read.push_back(event); },
                                    [&skipped](std::size_t line) { skipped.push_back(line); });
    SplitMix64 cuts(HashOf(text));
    // Each piece copied on its own, so that reading past a piece's end is
    // reading past what was allocated.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = std::min(cuts.Between1And(64), text.size() - at);
      const std::string piece(text.substr(at, length));
      stream.Take(piece);
      at += length;
    }
    stream.Finish();
    order = stream.Order();
  }

  std::vector<umbra::HistoryEvent> expected;
  std::vector<std::size_t> expectedSkipped;
  const std::vector<std::string_view> lines = LinesByWalking(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<umbra::HistoryEvent> event =
        lines[i].size() > umbra::HistoryLineStream::kMaxLineBytes ? std::nullopt
                                                                   : umbra::ParseHistoryLine(lines[i], order);
    if (event) {
      expected.push_back(*event);
    } else {
      expectedSkipped.push_back(i + 1);
    }
  }

  FUZZ_CHECK(skipped == expectedSkipped);
  FUZZ_CHECK(read.size() == expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!Same(read[i], expected[i])) {
      Broken("a change read in the stream is the one its line gives alone", __FILE__, __LINE__,
             "  stream: " + Describe(read[i]) + "\n  alone:  " + Describe(expected[i]));
    }
  }
  return 0;
}
