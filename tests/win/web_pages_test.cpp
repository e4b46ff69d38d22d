// The pages the Win32 windows' browser controls ask for, seen on the wire:
// the program runs with a loopback server as its web proxy (http_proxy), so
// each page's GET reaches the server with the page's whole address, and the
// addresses are compared with the form layer's PageAddress. Where the system
// draws nothing (Wine has no HTML engine here), the GET is sent all the same.
// And the web-client window, shown by "网页QQ", only hides when closed.

#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "form/main_window_form.h"
#include "form/web_services.h"
#include "tests/win/window_driver.h"

namespace umbra::test {
namespace {

// "http://host:80/path" as "http://host/path": the system's HTTP client
// names the default port in what it sends a proxy.
std::string WithoutDefaultPort(std::string target) {
  const std::size_t hostStart = target.find("://");
  if (hostStart == std::string::npos) return target;
  const std::size_t pathStart = target.find('/', hostStart + 3);
  const std::size_t port = target.rfind(":80", pathStart);
  if (port != std::string::npos && port > hostStart + 3 && port + 3 == pathStart) target.erase(port, 3);
  return target;
}

// Answers every request on a loopback port with an empty page, keeping
// each request's target.
class ProxyServer {
 public:
  ProxyServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ProxyServer() {
    stop_ = true;
    closesocket(listener_);
    thread_.join();
    WSACleanup();
  }

  int Port() const { return port_; }
  bool Saw(const std::string& target) {
    std::lock_guard lock(mutex_);
    for (const std::string& seen : targets_) {
      if (seen == target) return true;
    }
    return false;
  }
  std::string Seen() {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const std::string& seen : targets_) all += "\n  " + seen;
    return all.empty() ? " nothing" : all;
  }

 private:
  void Serve() {
    while (!stop_) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(listener_, &readable);
      timeval wait{0, 100000};
      if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
      SOCKET connection = accept(listener_, nullptr, nullptr);
      if (connection == INVALID_SOCKET) continue;
      DWORD limit = 5000;
      setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // "GET <target> HTTP/1.1": through a proxy, the whole address.
      const std::size_t start = request.find(' ');
      const std::size_t end = request.find(' ', start + 1);
      if (start != std::string::npos && end != std::string::npos) {
        std::lock_guard lock(mutex_);
        targets_.push_back(WithoutDefaultPort(request.substr(start + 1, end - start - 1)));
      }
      const char reply[] =
          "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\nConnection: close\r\n\r\n"
          "<html></html>";
      send(connection, reply, sizeof reply - 1, 0);
      shutdown(connection, SD_SEND);
      closesocket(connection);
    }
  }

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> targets_;
  std::thread thread_;
};

struct Lookup {
  const char* button;
  ui::WebPage page;
};

TEST(WebPages, EachPageIsAskedForAtItsAddress) {
  ProxyServer proxy;
  const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.Port());
  SetEnvironmentVariableA("http_proxy", proxyAddress.c_str());
  const std::wstring folder = WindowsPath(Required("UMBRASCOPE_WORK")) + L"\\pages";
  CreateDirectoryW(folder.c_str(), nullptr);
  Program program(WindowsPath(Required("UMBRASCOPE_EXE")), folder);
  SetEnvironmentVariableA("http_proxy", nullptr);
  HWND main = program.ShownWindow(L"TForm1");
  ASSERT_NE(main, nullptr);

  // The web-client window's page loads at start, before it is shown.
  const std::string webClient = ui::PageAddress(ui::WebPage::WebClientStart, {});
  EXPECT_TRUE(WaitUntil([&] { return proxy.Saw(webClient) || proxy.Saw(webClient + "/"); }))
      << "no GET of " << webClient << "; seen:" << proxy.Seen();

  const ui::FormDescription& form = ui::MainWindowForm();
  HWND box = Child(main, IdOf(form, "GroupBox2"));
  ASSERT_NE(box, nullptr);
  SetText(Child(box, IdOf(form, "Edit1")), L"12345");
  const Lookup lookups[] = {
      {"XPButton3", ui::WebPage::AvatarShow},    {"XPButton4", ui::WebPage::QuestionProfile},
      {"XPButton5", ui::WebPage::PersonalSpace}, {"XPButton6", ui::WebPage::QuestionAlbum},
      {"XPButton2", ui::WebPage::MobileLogin},   {"XPButton9", ui::WebPage::FriendServices},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.button);
    Click(Child(box, IdOf(form, lookup.button)));
    const std::string address = ui::PageAddress(lookup.page, "12345");
    EXPECT_TRUE(WaitUntil([&] { return proxy.Saw(address); })) << "no GET of " << address << "; seen:" << proxy.Seen();
  }

  // "网页QQ" shows the web-client window; closing it only hides it, and
  // the next click shows it again.
  HWND webClientWindow = program.Window(L"TForm4");
  ASSERT_NE(webClientWindow, nullptr);
  EXPECT_FALSE(IsWindowVisible(webClientWindow));
  for (int showing = 0; showing < 2; ++showing) {
    Click(Child(box, IdOf(form, "XPButton8")));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(webClientWindow) != FALSE; })) << "shown " << showing;
    PostMessageW(webClientWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(webClientWindow); })) << "hidden " << showing;
    EXPECT_TRUE(IsWindow(webClientWindow));
  }

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.Exit(), 0);
}

}  // namespace
}  // namespace umbra::test
