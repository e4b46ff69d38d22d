#pragma once
// Which system the tests run on, for the few cases where Wine, which runs
// the Windows build's tests here, differs from Windows.

namespace umbra::test {

// True for a Windows program running under Wine (system_kind_win.cpp);
// always false on POSIX.
bool RunsUnderWine();

}  // namespace umbra::test
