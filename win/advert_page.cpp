#include "win/advert_page.h"

#include <windows.h>

namespace umbra::win {

std::wstring AdvertPageAddress() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return L"res://" + path + L"/ADVERT.HTML";
}

}  // namespace umbra::win
