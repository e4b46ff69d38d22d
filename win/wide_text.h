#pragma once
// The window's texts cross here: captions in the form tables are UTF-8, the
// watch's texts GBK bytes, the controls wide text. Converted with the
// program's own GBK tables (base/gbk.h), so a line keeps its bytes whatever
// the system's ANSI code page is.

#include <string>
#include <string_view>

namespace umbra::win {

std::wstring Wide(std::string_view utf8);
std::wstring WideFromGbk(std::string_view gbk);
std::string GbkFromWide(std::wstring_view wide);

}  // namespace umbra::win
