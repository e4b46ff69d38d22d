#include "base/temporary_file_names.h"

namespace umbra {

std::uint64_t WriterOfTemporaryFile(std::string_view name,
                                    const std::function<bool(std::string_view target)>& isOurs) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = numbers.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 10 || dash + 1 == numbers.size()) return 0;
  std::uint64_t writer = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i == dash) continue;
    if (numbers[i] < '0' || numbers[i] > '9') return 0;
    if (i < dash) writer = writer * 10 + static_cast<std::uint64_t>(numbers[i] - '0');
  }
  const std::string_view target = name.substr(0, mark);
  if (!isOurs(target) && !(target[0] == '.' && target.size() > 1 && isOurs(target.substr(1)))) return 0;
  return writer;
}

}  // namespace umbra
