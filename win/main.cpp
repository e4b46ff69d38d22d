// umbrascope.exe: the window on Windows. The three windows of the form
// tables drawn with Win32, over the same watch as the Qt window; Config.ini
// and the history files in the working directory.

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "win/form_window.h"
#include "win/main_window.h"
#include "win/message_boxes.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // The browser controls want a single-threaded apartment with OLE.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  umbra::win::RegisterFormClasses(instance);
  int status = 0;
  try {
    umbra::win::MainWindow window;
    window.Show(show);
    MSG message;
    for (;;) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) {
        status = static_cast<int>(message.wParam);
        break;
      }
      if (got < 0) {
        status = 1;
        break;
      }
      if (window.HoldsInput(message)) continue;
      // Tab and the arrow keys move between the controls of the window the
      // message is for.
      HWND root = GetAncestor(message.hwnd, GA_ROOT);
      if (root != nullptr && IsDialogMessageW(root, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::exception& error) {
    umbra::win::ShowEscapedError(nullptr, error);
    status = 1;
  }
  OleUninitialize();
  return status;
}
