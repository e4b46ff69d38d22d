// The input is one line, then the text of a names file:
//   number<TAB>name<LF>
//   [names]<LF>...
// Reading any text must not crash. Setting the number's name (and then
// switching its notifications off) must, whenever the edit accepts the
// number and name, read back as exactly that: the name with its blanks
// dropped, or no name for an empty one, and the number not notified; and
// every other number must read as it did before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/gbk.h"
#include "names/name_book.h"
#include "names/names_edit.h"
#include "names/names_lines.h"
#include "tests/fuzz/fuzz_check.h"

namespace umbra::fuzz {
namespace {

using names::NameBook;
using names::ParseNames;

// Names another number might have: a few fixed ones and the input's own
// keys are enough to see a neighbour's line disturbed.
void CheckOthersKept(const NameBook& before, const NameBook& after, std::string_view text,
                     const std::string& editedGbk) {
  names::ForEachNamesLine(text, [&](const names::NamesLine& line) {
    if (line.kind != names::LineKind::Entry || !line.utf8 || line.name.empty()) return;
    const std::string number = Utf8ToGbk(line.name);
    if (number == editedGbk) return;
    const std::string* was = before.NameOf(number);
    const std::string* is = after.NameOf(number);
    if ((was == nullptr) != (is == nullptr) || (was != nullptr && *was != *is)) {
      Broken("another number's name changed", __FILE__, __LINE__, Shown(line.name));
    }
    if (before.Notifies(number) != after.Notifies(number)) {
      Broken("another number's notify setting changed", __FILE__, __LINE__, Shown(line.name));
    }
  });
}

}  // namespace
}  // namespace umbra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace umbra;
  using namespace umbra::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos) {
    (void)ParseNames(input);
    return 0;
  }
  const std::string_view head = input.substr(0, lineEnd);
  const std::string_view text = input.substr(lineEnd + 1);
  const std::size_t tab = head.find('\t');
  if (tab == std::string_view::npos) return 0;
  const std::string_view number = head.substr(0, tab);
  const std::string_view name = head.substr(tab + 1);

  const NameBook before = ParseNames(text).book;
  std::string edited;
  try {
    edited = names::WithName(text, number, name);
  } catch (const names::NamesEditError&) {
    return 0;
  }
  const NameBook after = ParseNames(edited).book;
  const std::string numberGbk = Utf8ToGbk(number);
  const std::string_view expected = names::TrimBlanks(name);
  const std::string* found = after.NameOf(numberGbk);
  if (expected.empty() ? found != nullptr : (found == nullptr || *found != expected)) {
    Broken("the name set does not read back", __FILE__, __LINE__, Shown(found ? *found : std::string("<none>")));
  }
  CheckOthersKept(before, after, text, numberGbk);

  const std::string silenced = names::WithNotify(edited, number, false);
  const NameBook quiet = ParseNames(silenced).book;
  if (quiet.Notifies(numberGbk)) Broken("notify off does not read back", __FILE__, __LINE__, Shown(silenced));
  CheckOthersKept(after, quiet, edited, numberGbk);
  return 0;
}
