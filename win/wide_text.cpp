#include "win/wide_text.h"

#include "base/gbk.h"
#include "base/wide_text_win.h"

namespace umbra::win {

std::wstring Wide(std::string_view utf8) { return os::Utf8ToWide(utf8); }

std::wstring WideFromGbk(std::string_view gbk) { return os::Utf8ToWide(GbkToUtf8(gbk)); }

std::string GbkFromWide(std::wstring_view wide) { return Utf8ToGbk(os::WideToUtf8(wide)); }

}  // namespace umbra::win
