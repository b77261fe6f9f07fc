// Whether the terminal can show pixel images (see ImageProbe.h).
#include "frontends/terminal/ImageProbe.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace frontends::terminal {

namespace {

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

bool IsKittyTerminal(std::string_view term, bool kittyWindowIdSet) {
  return kittyWindowIdSet || term.find("kitty") != std::string_view::npos;
}

bool InsideMultiplexer(std::string_view term, bool tmuxSet) {
  return tmuxSet || term.starts_with("screen") || term.starts_with("tmux");
}

bool Da1ReportsSixel(std::string_view reply) {
  size_t start = reply.find("\x1b[?");
  if (start == std::string_view::npos) return false;
  size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view params = reply.substr(start + 3, end - start - 3);
  while (!params.empty()) {
    size_t semi = params.find(';');
    std::string_view p = params.substr(0, semi);
    if (p == "4") return true;
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  return false;
}

bool ProbeSixel(int inFd, int outFd, int timeoutMs) {
  termios saved{};
  if (tcgetattr(inFd, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(inFd, TCSANOW, &quiet) != 0) return false;

  std::string reply;
  static const char kRequest[] = "\x1b[c";
  if (write(outFd, kRequest, sizeof kRequest - 1) == static_cast<ssize_t>(sizeof kRequest - 1)) {
    long deadline = NowMs() + timeoutMs;
    for (;;) {
      long left = deadline - NowMs();
      if (left <= 0) break;
      pollfd p{inFd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[64];
      ssize_t n = read(inFd, buf, sizeof buf);
      if (n <= 0) break;
      reply.append(buf, static_cast<size_t>(n));
      size_t start = reply.find("\x1b[?");
      if (start != std::string::npos && reply.find('c', start) != std::string::npos) break;
    }
  }
  tcsetattr(inFd, TCSANOW, &saved);
  return Da1ReportsSixel(reply);
}

}  // namespace frontends::terminal
