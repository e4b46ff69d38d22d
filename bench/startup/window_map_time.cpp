// Starts a program and tells how long it took until its window of the given
// name was mapped on the X display, then, once the program has settled,
// how much memory the program and every process it started take together
// (proportional set sizes, so shared pages count once), and ends them.
//
//   window_map_time <settle-ms> <window-name> <program> [args...]
//
// Prints one line: mapped_ms=<ms> pss_MiB=<MiB> processes=<n>. Exits 1 when
// the window did not come within 60 s. Needs a display with no window
// manager (Xvfb), where top-level windows are the root's own children.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

std::string WindowName(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                       xcb_atom_t type) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
  if (reply == nullptr) return {};
  std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return name;
}

pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// The program and all its descendants, and their proportional set sizes.
void MeasureTree(pid_t root, double& pssMiB, int& processes) {
  std::set<pid_t> tree{root};
  bool grew = true;
  while (grew) {
    grew = false;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t pid = std::stoi(name);
      if (!tree.count(pid) && tree.count(ParentOf(pid))) grew = tree.insert(pid).second || grew;
    }
  }
  long kib = 0;
  for (pid_t pid : tree) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
      if (line.rfind("Pss:", 0) == 0) kib += std::atol(line.c_str() + 4);
    }
  }
  pssMiB = static_cast<double>(kib) / 1024.0;
  processes = static_cast<int>(tree.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_map_time <settle-ms> <window-name> <program> [args...]\n");
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  const std::string wanted = argv[2];
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "window_map_time: no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  xcb_flush(connection);

  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }

  double mappedMs = -1;
  const int fd = xcb_get_file_descriptor(connection);
  while (mappedMs < 0 && Clock::now() - started < std::chrono::seconds(60)) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 100);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        std::string name = WindowName(connection, map->window, netName, utf8);
        if (name.empty()) name = WindowName(connection, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name == wanted && mappedMs < 0) {
          mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
      }
      std::free(event);
    }
  }
  int status = 0;
  if (mappedMs < 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    std::fprintf(stderr, "window_map_time: no window named %s\n", wanted.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  double pss = 0;
  int processes = 0;
  MeasureTree(child, pss, processes);
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  std::printf("mapped_ms=%.1f pss_MiB=%.1f processes=%d\n", mappedMs, pss, processes);
  xcb_disconnect(connection);
  return 0;
}
