// Starting lp and waiting for it.
#include "output/Lp.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace output {

int SpawnLp(const std::string& queue, const std::vector<std::string>& options, int inputFd, int errorFd,
            pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errorFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{"lp", "-d", queue};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid = -1;
  const int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

std::chrono::milliseconds LpTimeout() {
  if (const char* v = std::getenv("CORVANE_LP_TIMEOUT")) {
    char* end = nullptr;
    const long seconds = std::strtol(v, &end, 10);
    if (end != v && *end == '\0' && seconds >= 1 && seconds <= 3600) return std::chrono::seconds(seconds);
  }
  return kLpTimeout;
}

std::chrono::milliseconds Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

namespace {

// Whether `pid` ended before `deadline` (its status in `status`); polled,
// at first often, then every 20 ms.
bool ReapBy(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
  auto step = std::chrono::milliseconds(1);
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {
      status = 0;
      return true;  // not ours to wait for (already reaped): nothing to end
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::min(step, Remaining(deadline)));
    step = std::min(step * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace

bool WaitForLp(pid_t pid, std::chrono::milliseconds bound, int& status) {
  const auto now = std::chrono::steady_clock::now();
  if (ReapBy(pid, now + bound, status)) return true;
  ::kill(pid, SIGTERM);
  if (!ReapBy(pid, std::chrono::steady_clock::now() + std::chrono::seconds(1), status)) {
    ::kill(pid, SIGKILL);
    pid_t r;
    do r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
  }
  return false;
}

std::string LpTimedOutText(std::chrono::milliseconds bound) {
  return "lp did not finish within " + std::to_string(bound.count() / 1000) + " s and was stopped";
}

PipeSignalIgnored::PipeSignalIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_);
}

PipeSignalIgnored::~PipeSignalIgnored() { sigaction(SIGPIPE, &old_, nullptr); }

}  // namespace output
