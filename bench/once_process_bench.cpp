// umbrascope-watch --once over 100,000 numbers from Config.ini, as a whole
// process, against its floor: bare_once, which reads the same Config.ini and
// tries the same port, and does nothing else. The endpoint's port is closed,
// so what is measured is everything the watcher does before and around its
// one request: starting, reading the settings, cutting the numbers, building
// the table and the query. (With an answering endpoint the first scan writes
// 100,000 history files, which history_bench measures on its own.)
//
// Reports the medians of each process's CPU time (user and system, from
// wait4) and wall time, and x_floor, the ratio of the CPU medians. Run
// inside the loopback namespace:
//   scripts/in-loopback-namespace.sh build/bench/once_process_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

struct Cost {
  double cpu;
  double wall;
};

// Runs `argv` in the working folder with its output to /dev/null.
Cost Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) throw std::runtime_error("could not run " + argv[0]);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return Cost{seconds(usage.ru_utime) + seconds(usage.ru_stime), wall};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_OnceAgainstClosedPortVsFloor(benchmark::State& state) {
  std::string numbers;
  for (int i = 0; i < state.range(0); ++i) {
    if (i > 0) numbers += ',';
    numbers += std::to_string(100000 + i);
  }
  test::TempWorkingDir dir;
  settings::SaveSettings(numbers, "30");
  // Port 1 on loopback: nothing listens there, so the connection is refused
  // at once.
  const std::string port = "1";
  std::vector<double> floorCpu, floorWall, onceCpu, onceWall;
  for (auto _ : state) {
    const Cost floor = Run({BARE_ONCE, port});
    const Cost once = Run({UMBRASCOPE_WATCH, "--once", "--endpoint", "http://127.0.0.1:" + port});
    floorCpu.push_back(floor.cpu);
    floorWall.push_back(floor.wall);
    onceCpu.push_back(once.cpu);
    onceWall.push_back(once.wall);
  }
  state.counters["floor_cpu_ms"] = Median(floorCpu) * 1000;
  state.counters["once_cpu_ms"] = Median(onceCpu) * 1000;
  state.counters["floor_wall_ms"] = Median(floorWall) * 1000;
  state.counters["once_wall_ms"] = Median(onceWall) * 1000;
  state.counters["x_floor"] = Median(onceCpu) / std::max(Median(floorCpu), 1e-6);
}
BENCHMARK(BM_OnceAgainstClosedPortVsFloor)->Arg(100000)->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umbra
