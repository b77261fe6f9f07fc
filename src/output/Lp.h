// Starting lp, the CUPS client, for the printer destinations that hand it a
// job: run directly (never through a shell), its standard output thrown
// away (its "request id is ..." would land on the full screen), its
// standard input and error where the caller says. An lp that does not end
// is never waited on for ever: past its time it is ended and the job fails.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace output {

// Starts `lp -d QUEUE` followed by `options`, reading the job from
// `inputFd` and writing its messages to `errorFd` (-1: /dev/null). Returns 0
// and sets `pid`, or the errno-style code posix_spawnp gave.
int SpawnLp(const std::string& queue, const std::vector<std::string>& options, int inputFd, int errorFd,
            pid_t& pid);

// How long lp may take once it has been given the whole job (or, while it
// is given it, to take the next block): kLpTimeout, or the whole seconds of
// CORVANE_LP_TIMEOUT when that is set to a number from 1 to 3600.
inline constexpr std::chrono::seconds kLpTimeout{30};
std::chrono::milliseconds LpTimeout();

// The time left until `deadline`, never below zero.
std::chrono::milliseconds Remaining(std::chrono::steady_clock::time_point deadline);

// Waits for lp (`pid`) to end, at most `bound`. Answers true with its wait
// status in `status`; past the bound it is sent SIGTERM, then SIGKILL when
// it has not ended a second later, it is reaped, and the answer is false.
bool WaitForLp(pid_t pid, std::chrono::milliseconds bound, int& status);

// The failure of an lp that did not end in time, for the failure box.
std::string LpTimedOutText(std::chrono::milliseconds bound);

// SIGPIPE ignored while it lives (restored as it was after): a reader that
// went away shows as EPIPE instead of ending the program. One per job, not
// one per write.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored();
  ~PipeSignalIgnored();
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace output
