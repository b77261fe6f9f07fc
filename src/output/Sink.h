// Where printed and filed output goes: a byte sink that reports every
// failure. A sink fails once and stays failed: after the first failed write
// nothing more is written and every later call answers false, so a job can
// write a whole block and look once. Close always releases the resource and
// answers whether everything written reached its destination (for a CUPS
// queue: whether lp accepted the job). Sinks that gather bytes (BlockSink)
// pass them on at Flush and Close.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace output {

class Sink {
 public:
  virtual ~Sink() = default;

  // Writes `bytes`; false when this or an earlier write failed.
  bool Write(std::string_view bytes);
  // Passes on what this sink and the sinks under it hold, so that it
  // reaches the destination now (a form feed, a job the user may stop);
  // false when this or an earlier write failed.
  bool Flush();
  // Finishes and releases the destination; false when anything failed.
  // Further calls answer the same without doing anything.
  bool Close();
  // Closes a destination the job was given up on before it wrote anything
  // (a confirmation answered No): an output file is left as it was before
  // it was opened, neither emptied nor created. Once anything was written
  // this is Close.
  bool Abandon();
  bool Failed() const { return failed_; }
  // What went wrong, for the message box; empty while nothing did.
  const std::string& Error() const { return error_; }

 protected:
  // Writes all of `bytes` or sets `error` and answers false.
  virtual bool DoWrite(std::string_view bytes, std::string& error) = 0;
  virtual bool DoClose(std::string& error) = 0;
  virtual bool DoFlush(std::string&) { return true; }
  // Releases the destination without finishing it; Close unless a sink
  // has something to undo.
  virtual bool DoAbandon(std::string& error) { return DoClose(error); }

 private:
  bool failed_ = false;
  bool closed_ = false;
  bool written_ = false;
  std::string error_;
};

// The program's standard output, for the query's records and counts.
class StdoutSink : public Sink {
 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;
};

// Collects the bytes in memory (the formats' tests, the model's port).
class StringSink : public Sink {
 public:
  const std::string& Bytes() const { return bytes_; }

 protected:
  bool DoWrite(std::string_view bytes, std::string&) override {
    bytes_.append(bytes);
    return true;
  }
  bool DoClose(std::string&) override { return true; }

 private:
  std::string bytes_;
};

// Another sink with a line width: a line break (CR LF) is put in before the
// character that would be the (width + 1)-th of a line. CR and LF end a line
// and other control characters take no column, so printer codes and the
// program's own line ends never cause a break.
class WidthSink : public Sink {
 public:
  WidthSink(Sink& inner, int width) : inner_(inner), width_(width) {}

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;
  bool DoFlush(std::string& error) override;
  bool DoAbandon(std::string& error) override;

 private:
  Sink& inner_;
  int width_;
  int column_ = 0;
};

// Another sink, written in blocks of kBlock bytes: the formats write a line
// at a time, the destination takes a block. Flush and Close pass on what is
// held (Close then closes the other sink); Abandon before a byte passes it on.
class BlockSink : public Sink {
 public:
  static constexpr size_t kBlock = size_t{1} << 16;
  explicit BlockSink(Sink& inner) : inner_(inner) { buffer_.reserve(kBlock); }

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;
  bool DoFlush(std::string& error) override;
  bool DoAbandon(std::string& error) override;

 private:
  bool Pass(std::string& error);
  Sink& inner_;
  std::string buffer_;
};

// A file descriptor the sink owns: an output file or a printer device.
// Short writes are continued and interrupted ones retried; a closed
// descriptor's failure to flush is reported by Close.
class FdSink : public Sink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  ~FdSink() override;

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;

 private:
  int fd_;
};

// How an output file is opened.
enum class FileMode { kCreate, kAppend };

// Whether `name` holds a control character (a byte below 32, or 127): such
// a name is refused, since it cannot be typed back or shown as it is.
bool HoldsControlCharacter(std::string_view name);

// Opens `path` for writing (created, emptied with kCreate, appended to with
// kAppend); nullptr with `error` set when it cannot be. Only an ordinary file
// is taken: a FIFO, a device, a socket or a folder of that name is refused,
// and so is a name holding a control character. The file is looked at, not
// opened: it is opened (without blocking, and checked again) when the first
// byte is written, or when the sink is closed, so a job given up or a
// program that ends before its first byte leaves no file behind and an
// existing file whole. Abandon after the first byte is Close. A database
// file of `dataFolder` (see OutputNames.h) is refused, here and again when
// the file is opened, whatever name leads to it.
std::unique_ptr<Sink> OpenFileSink(const std::string& path, FileMode mode, std::string* error,
                                   const std::filesystem::path& dataFolder = {});

// Runs `lp -d queue -o raw` directly (never through a shell, so a queue
// name is only ever one argument) and feeds it the job through a pipe. The
// job is sent when the sink closes; Close answers false when lp could not
// be started or ended with a failure, with lp's own message (the first line
// it wrote to its standard error) as the error when it gave one. `lp` is
// looked up on PATH.
std::unique_ptr<Sink> OpenLpSink(const std::string& queue, std::string* error);

// Another sink that takes code page 437 text and writes it as UTF-8: the
// bytes 128-255 become the characters the PC shows for them; the bytes below
// 128 pass as they are, so that line ends, tabs and printer codes stay codes.
class Utf8Sink : public Sink {
 public:
  explicit Utf8Sink(Sink& inner) : inner_(inner) {}

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;
  bool DoFlush(std::string& error) override;
  bool DoAbandon(std::string& error) override;

 private:
  Sink& inner_;
  std::string converted_;  // kept between writes: no allocation a line
};

// Code page 437 text as UTF-8, the bytes below 128 as they are.
std::string Cp437TextToUtf8(std::string_view cp437);
// The same, appended to `out`.
void AppendCp437TextAsUtf8(std::string& out, std::string_view cp437);

}  // namespace output
