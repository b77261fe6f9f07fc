// Starting lp, the CUPS client, for the printer destinations that hand it a
// job: run directly (never through a shell), its standard output thrown
// away (its "request id is ..." would land on the full screen), its
// standard input and error where the caller says.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace output {

// Starts `lp -d QUEUE` followed by `options`, reading the job from
// `inputFd` and writing its messages to `errorFd` (-1: /dev/null). Returns 0
// and sets `pid`, or the errno-style code posix_spawnp gave.
int SpawnLp(const std::string& queue, const std::vector<std::string>& options, int inputFd, int errorFd,
            pid_t& pid);

}  // namespace output
