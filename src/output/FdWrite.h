// Writing to and closing a file descriptor, for the sinks: every byte or a
// reason, and a close whose failure (a lost write) is reported.
#pragma once

#include <string>
#include <string_view>

namespace output {

// Writes all of `bytes` to `fd`, continuing short writes and retrying
// interrupted ones; false with `error` set otherwise.
bool WriteAll(int fd, std::string_view bytes, std::string& error);
// Closes `fd` (when open) and sets it to -1; false with `error` set when the
// close reports a failure.
bool CloseFd(int& fd, std::string& error);

}  // namespace output
