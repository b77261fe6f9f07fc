// A stand-in for the catalogue program in the launcher's tests: written to
// standard output, its process id on a line, then every argument (argv[0]
// first) and every variable of its environment, each ended by a NUL byte,
// with an empty entry between the two lists.
#include <unistd.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  std::printf("%ld\n", static_cast<long>(::getpid()));
  for (int i = 0; i < argc; ++i) std::printf("%s%c", argv[i], '\0');
  std::printf("%c", '\0');
  for (char** e = environ; *e; ++e) std::printf("%s%c", *e, '\0');
  return std::fflush(stdout) == 0 ? 0 : 1;
}
