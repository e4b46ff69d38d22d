// The suites the Windows build leaves out, each shown as skipped with its
// reason, so a Windows run says what it did not try.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LeftOut {
  const char* name;
  const char* reason;
};
void PrintTo(const LeftOut& c, std::ostream* os) { *os << c.name; }

class PosixOnly : public ::testing::TestWithParam<LeftOut> {};

TEST_P(PosixOnly, Skipped) { GTEST_SKIP() << GetParam().name << ": " << GetParam().reason; }

INSTANTIATE_TEST_SUITE_P(
    Suites, PosixOnly,
    ::testing::Values(
        LeftOut{"FilesTest", "forks writers, limits file sizes with setrlimit and sets permission bits with chmod; "
                             "base/files_win_test.cpp checks the Windows files"},
        LeftOut{"SetEnvironmentVariableToTest", "clears with unsetenv and keeps an empty value, which Windows' C "
                                                "runtime takes as removal"},
        LeftOut{"QuitSignals", "raises POSIX signals; Windows' console events cannot be sent to a process under "
                               "test here"},
        LeftOut{"ThreadPriority", "reads nice values with getpriority"},
        LeftOut{"SocketErrnoTable", "maps POSIX errno and getaddrinfo values; Winsock gives its numbers natively"},
        LeftOut{"SystemErrorText", "compares with the C library's strerror under POSIX locales; Windows words "
                                   "errors through FormatMessageW"},
        LeftOut{"SettingsTest", "drops privileges to nobody, changes owners and forks"},
        LeftOut{"HistoryFolderTest", "makes a FIFO with mkfifo among the history files"},
        LeftOut{"NamesFileTest", "sets HOME and XDG_CONFIG_HOME with setenv and checks POSIX permission bits; "
                                 "Windows keeps the names file under %APPDATA%"},
        LeftOut{"HistoryFileTest", "forks writers that die in mid-write and sets permission bits"},
        LeftOut{"DateTimeTextInTheProgramsOwnForm", "switches POSIX locales with setlocale; Windows has no C locale, "
                                                    "so DateTimeTextUnderZhCn checks the texts under zh-CN"},
        LeftOut{"ConsoleWatch", "forks the programs and signals them; tests/console/windows_e2e.sh runs the Windows "
                                "programs under Wine against the Linux presence-sim"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
