#include "base/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "base/wide_text_win.h"

namespace umbra {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(os::WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace umbra
