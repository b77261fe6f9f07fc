// The plain loops the record passes are measured against, and the harness
// that times a pass and its loop side by side.
//
// A plain loop is what a competent programmer writes for the same question
// without the program's readers: open the files the pass needs and read them
// whole (into buffers kept from one run to the next, so no allocation is
// timed), decode the one field from the bytes, compare, and write the whole
// view (the record where it is kept, 0 where it is not). It knows nothing of
// batches, guards or the shared buffers. Each loop is checked once against
// its pass: the two views must be the same, entry for entry, or the
// benchmark stops with an error, so a ratio is never one of two different
// answers.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "catalogue/ViewList.h"
#include "db/Records.h"

namespace plainloop {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A whole file's bytes. The storage is kept between reads and grows only, so
// that a read costs the system calls and the copy, not the zeroing of a new
// buffer.
struct FileBytes {
  std::unique_ptr<uint8_t[]> storage;
  size_t capacity = 0;
  size_t size = 0;

  const uint8_t* data() const { return storage.get(); }
  // open, fstat, read until done, close; empty when the file cannot be read.
  void ReadWhole(const std::filesystem::path& path) {
    size = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      const size_t want = static_cast<size_t>(st.st_size);
      if (want > capacity) {
        storage = std::make_unique_for_overwrite<uint8_t[]>(want);
        capacity = want;
      }
      while (size < want) {
        const ssize_t n = ::read(fd, storage.get() + size, want - size);
        if (n <= 0) break;
        size += static_cast<size_t>(n);
      }
    }
    ::close(fd);
  }
  // The little-endian 16-bit value at `at`, 0 past the end.
  int16_t Int16(size_t at) const { return at + 2 <= size ? db::LoadInt16(data() + at) : int16_t{0}; }
  std::string_view Text(size_t at, size_t length) const {
    if (at >= size) return {};
    return {reinterpret_cast<const char*>(data()) + at, std::min(length, size - at)};
  }
};

// What a loop works on: the data directory, its buffers, and the view it
// writes (positions 1..n as entries 0..n-1). The time its file reads take is
// summed apart, so that the harness can also set the pass against the loop's
// work on bytes already in memory.
struct Loop {
  std::filesystem::path dir;
  FileBytes a, b, c;
  std::vector<int16_t> view;
  double readSeconds = 0;

  void Read(FileBytes& into, const char* name) {
    const auto t0 = Clock::now();
    into.ReadWhole(dir / name);
    readSeconds += Seconds(t0, Clock::now());
  }
};

// The view a plain loop writes over `n` records: keep(r) for r = 1..n.
template <typename Keep>
void WriteView(Loop& loop, int n, Keep&& keep) {
  loop.view.resize(static_cast<size_t>(n));
  int16_t* v = loop.view.data();
  for (int r = 1; r <= n; ++r) v[r - 1] = keep(r) ? static_cast<int16_t>(r) : int16_t{0};
}

// Whether a pass's view is the one the loop wrote.
inline bool SameView(const catalogue::ViewList& view, const Loop& loop) {
  const std::span<const int16_t> got = view.Entries();
  return got.size() == loop.view.size() && std::equal(got.begin(), got.end(), loop.view.begin());
}

// Times `pass` after `reset` (not timed) and `loop` right after it, in every
// iteration. The iteration time is the pass's; the counters give both and
// "ratio", pass time / loop time over the whole run; "ratio_mem" sets it
// against the loop without its file reads. After the first
// iteration `agree` must hold (the pass's answer is the loop's), or the
// benchmark stops with an error.
inline void PassAgainstLoop(benchmark::State& state, const std::function<void()>& reset,
                            const std::function<void()>& pass, const std::function<void(Loop&)>& loop,
                            Loop& plain, const std::function<bool()>& agree,
                            const std::function<int()>& kept) {
  double passTime = 0, loopTime = 0;
  plain.readSeconds = 0;
  bool checked = false;
  for (auto _ : state) {
    reset();
    const auto t0 = Clock::now();
    pass();
    const auto t1 = Clock::now();
    loop(plain);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    if (!checked) {
      if (!agree()) {
        state.SkipWithError("the plain loop and the pass disagree");
        break;
      }
      checked = true;
    }
    state.SetIterationTime(Seconds(t0, t1));
    passTime += Seconds(t0, t1);
    loopTime += Seconds(t1, t2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_us"] = n > 0 ? passTime / n * 1e6 : 0;
  state.counters["loop_us"] = n > 0 ? loopTime / n * 1e6 : 0;
  state.counters["ratio"] = loopTime > 0 ? passTime / loopTime : 0;
  const double inMemory = loopTime - plain.readSeconds;
  state.counters["ratio_mem"] = inMemory > 0 ? passTime / inMemory : 0;
  state.counters["kept"] = kept();
}

}  // namespace plainloop
