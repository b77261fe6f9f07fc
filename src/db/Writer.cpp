// Builds the eight database files from records in memory and writes them.
//
// All files are first laid out in memory, so everything that does not fit
// the format (too many records, a text over 255 bytes, an offset past what
// its 16-bit field can hold) is refused before a single byte is written.
// Then each file is written and closed with every error checked; the message
// names the file and the reason.
//
// Layout choices of the writer:
//   - material.db2 starts with one unused zero byte, because a curve offset
//     of 0 means "no such curve";
//   - core.db3 holds each core's part number and then its notes, in core
//     order, and the trailer's two texts last; an empty text points at the
//     current end with length 0;
//   - identical dimension records are stored once in core.db2, numbered in
//     the order they first occur;
//   - FIGURES.db1 holds the count, the CGA and EGA directories, then all CGA
//     figure records followed by all EGA ones; an empty figure has offset 0;
//   - codes.db (db/CodeFile.h) is written when the contents carry code
//     tables. When they do not, a codes.db already in the folder is removed:
//     it belongs to an earlier database, and left there it would name the
//     new records by the wrong tables.
#include "db/Writer.h"

#include "db/CodeFile.h"
#include "db/Database.h"
#include "db/Status.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <system_error>

namespace db {

namespace {

constexpr int kMaxInt16 = std::numeric_limits<int16_t>::max();
constexpr int64_t kMaxInt32 = std::numeric_limits<int32_t>::max();
// Record numbers are 16-bit, and the trailer takes one of them.
constexpr size_t kMaxCores = kMaxInt16 - 1;
constexpr size_t kMaxText = 255;

struct FileImage {
  const char* name;
  std::vector<uint8_t> bytes;
};

void Append(std::vector<uint8_t>& to, std::span<const uint8_t> bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

void AppendText(std::vector<uint8_t>& to, const std::string& text) {
  to.insert(to.end(), text.begin(), text.end());
}

std::string Errno(int err) { return std::error_code(err, std::generic_category()).message(); }

// Writes one whole file; "" or a message naming the file and the reason.
std::string WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const std::string shown = path.string();
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return "Cannot create " + shown + ": " + Errno(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return "Cannot write " + shown + ": " + Errno(err);
    }
    if (n == 0) {
      ::close(fd);
      return "Cannot write " + shown + ": " + Errno(EIO);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return "Cannot write " + shown + ": " + Errno(errno);
  return {};
}

std::string TooLong(const std::string& what, size_t length) {
  return what + " is " + std::to_string(length) + " bytes long; a text holds at most 255";
}

// material.db1, material.db2 and material.db3.
std::string LayOutMaterials(const DatabaseContents& in, std::vector<uint8_t>& db1,
                            std::vector<uint8_t>& db2, std::vector<uint8_t>& db3) {
  if (in.materials.size() > static_cast<size_t>(kMaxInt16))
    return "Too many materials: " + std::to_string(in.materials.size()) + " (at most " +
           std::to_string(kMaxInt16) + ")";
  db2.push_back(0);  // offset 0 means "no curve", so no curve may start there
  for (size_t i = 0; i < in.materials.size(); ++i) {
    const MaterialEntry& e = in.materials[i];
    const std::string which = "material " + std::to_string(i + 1);
    MaterialRecord m = e.record;
    m.curveOffset.fill(0);
    for (const auto& [number, curve] : e.curves) {
      if (number < 1 || number > kCurveCount)
        return "Curve number " + std::to_string(number) + " of " + which + " is not 1-10";
      if (m.curveOffset[number - 1] != 0)
        return "Curve " + std::to_string(number) + " of " + which + " is given twice";
      if (static_cast<int64_t>(db2.size()) > kMaxInt32)
        return "material.db2 grows past the 32-bit curve offsets at " + which;
      m.curveOffset[number - 1] = static_cast<int32_t>(db2.size());
      Append(db2, EncodeCurve(curve));
    }
    m.notesOffset = -1;
    if (e.hasNotes || !e.notes.empty()) {
      if (e.notes.size() > kMaxText) return TooLong("The note of " + which, e.notes.size());
      if (db3.size() > static_cast<size_t>(kMaxInt16))
        return "The note of " + which + " would start at byte " + std::to_string(db3.size()) +
               " of material.db3, past the 16-bit note offsets (at most " +
               std::to_string(kMaxInt16) + ")";
      m.notesOffset = static_cast<int16_t>(db3.size());
      db3.push_back(static_cast<uint8_t>(e.notes.size()));
      AppendText(db3, e.notes);
    }
    Append(db1, EncodeMaterial(m));
  }
  return {};
}

// Places one text in core.db3 and returns its offset.
std::string PlaceText(std::vector<uint8_t>& db3, const std::string& text, const std::string& what,
                      int32_t& offset, uint8_t& length) {
  if (text.size() > kMaxText) return TooLong(what, text.size());
  if (static_cast<int64_t>(db3.size()) > kMaxInt32)
    return "core.db3 grows past the 32-bit text offsets at " + what;
  offset = static_cast<int32_t>(db3.size());
  length = static_cast<uint8_t>(text.size());
  AppendText(db3, text);
  return {};
}

// core.db1 (with the trailer), core.db2, core.db3 and index.db.
std::string LayOutCores(const DatabaseContents& in, std::vector<uint8_t>& db1,
                        std::vector<uint8_t>& db2, std::vector<uint8_t>& db3,
                        std::vector<uint8_t>& index) {
  const size_t count = in.cores.size();
  if (count > kMaxCores)
    return "Too many cores: " + std::to_string(count) + " (at most " + std::to_string(kMaxCores) +
           ", since the 16-bit record numbers must also reach the trailer record)";
  index.assign(4 * count, 0);
  std::map<std::array<uint8_t, kDimensionRecordSize>, int16_t> shared;
  for (size_t i = 0; i < count; ++i) {
    const CoreEntry& e = in.cores[i];
    const std::string which = "core " + std::to_string(i + 1);
    CoreRecord c = e.record;
    std::string error =
        PlaceText(db3, e.partNumber, "The part number of " + which, c.partNumberOffset,
                  c.partNumberLength);
    if (error.empty())
      error = PlaceText(db3, e.notes, "The notes of " + which, c.notesOffset, c.notesLength);
    if (!error.empty()) return error;

    const auto dims = EncodeDimensions(e.dimensions);
    auto found = shared.find(dims);
    if (found == shared.end()) {
      if (shared.size() >= static_cast<size_t>(kMaxInt16))
        return "Too many different dimension records at " + which + " (at most " +
               std::to_string(kMaxInt16) + ")";
      found = shared.emplace(dims, static_cast<int16_t>(shared.size() + 1)).first;
      Append(db2, dims);
    }
    c.dimensionRecord = found->second;

    Append(db1, EncodeCore(c));
    index[i] = c.matVendorCode;
    index[count + i] = c.matTypeCode;
    index[2 * count + i] = c.formCode;
    index[3 * count + i] = static_cast<uint8_t>(c.figureNumber & 0xFF);
  }

  CoreRecord trailer;
  trailer.matVendorCode = 'T';
  std::string error = PlaceText(db3, in.dbDateText, "The database label",
                                trailer.partNumberOffset, trailer.partNumberLength);
  if (error.empty())
    error = PlaceText(db3, in.dbRevisionText, "The revision label", trailer.notesOffset,
                      trailer.notesLength);
  if (!error.empty()) return error;
  Append(db1, EncodeCore(trailer));
  return {};
}

// FIGURES.db1.
std::string LayOutFigures(const DatabaseContents& in, std::vector<uint8_t>& out) {
  const size_t n = in.figures.size();
  if (n > static_cast<size_t>(kMaxInt16))
    return "Too many figures: " + std::to_string(n) + " (at most " + std::to_string(kMaxInt16) +
           ")";
  out.assign(2 + 8 * n, 0);
  StoreInt16(out.data(), static_cast<int16_t>(n));
  for (int ega = 0; ega < 2; ++ega) {
    // The records are appended as the directory is filled, so the entry is
    // found by position each time; a pointer would not survive the growth.
    const size_t directory = 2 + 4 * n * ega;
    for (size_t k = 0; k < n; ++k) {
      const std::string& program = ega ? in.figures[k].ega : in.figures[k].cga;
      const std::string which = std::string(ega ? "EGA" : "CGA") + " figure " +
                                std::to_string(k + 1);
      if (program.size() > static_cast<size_t>(kMaxInt16))
        return "The " + which + " is " + std::to_string(program.size()) +
               " bytes long (at most " + std::to_string(kMaxInt16) + ")";
      int16_t offset = 0;
      if (!program.empty()) {
        if (out.size() > static_cast<size_t>(kMaxInt16))
          return "The " + which + " would start at byte " + std::to_string(out.size()) +
                 " of FIGURES.db1, past the 16-bit figure offsets (at most " +
                 std::to_string(kMaxInt16) + ")";
        offset = static_cast<int16_t>(out.size());
      }
      StoreInt16(&out[directory + 4 * k], offset);
      StoreInt16(&out[directory + 4 * k + 2], static_cast<int16_t>(program.size()));
      AppendText(out, program);
    }
  }
  return {};
}

// codes.db, when the contents carry tables.
std::string LayOutCodes(const DatabaseContents& in, std::vector<uint8_t>& out) {
  if (!in.codeTables) return {};
  const CodeTables& t = *in.codeTables;
  auto tooLong = [](const std::string& what, size_t n) {
    return what + " is " + std::to_string(n) + " bytes long; codes.db holds at most " +
           std::to_string(kMaxCodeText);
  };
  for (int i = 0; i < kFormCount; ++i)
    if (t.formNames[i].size() > kMaxCodeText) return tooLong("Form name " + std::to_string(i), t.formNames[i].size());
  for (int i = 0; i < kTypeCount; ++i)
    if (t.typeNames[i].size() > kMaxCodeText) return tooLong("Type name " + std::to_string(i), t.typeNames[i].size());
  for (int v = 0; v < kVendorCount; ++v) {
    if (t.vendorNames[v].size() > kMaxCodeText)
      return tooLong("The name of vendor " + std::to_string(v), t.vendorNames[v].size());
    for (int k = 0; k < kTypeCount; ++k)
      if (t.vendorMaterialNames[v][k].size() > kMaxCodeText)
        return tooLong("The material names of vendor " + std::to_string(v) + ", type " + std::to_string(k),
                       t.vendorMaterialNames[v][k].size());
  }
  out = EncodeCodeFile(t);
  return {};
}

}  // namespace

std::string WriteDatabase(const DatabaseContents& contents, const std::filesystem::path& dir) {
  std::vector<FileImage> files = {{kMaterial1, {}}, {kMaterial2, {}}, {kMaterial3, {}},
                                  {kCore1, {}},     {kCore2, {}},     {kCore3, {}},
                                  {kIndex, {}},     {kFigures, {}}};
  std::string error =
      LayOutMaterials(contents, files[0].bytes, files[1].bytes, files[2].bytes);
  if (error.empty())
    error = LayOutCores(contents, files[3].bytes, files[4].bytes, files[5].bytes, files[6].bytes);
  if (error.empty()) error = LayOutFigures(contents, files[7].bytes);
  std::vector<uint8_t> codes;
  if (error.empty()) error = LayOutCodes(contents, codes);
  if (!error.empty()) return error;
  if (contents.codeTables) files.push_back({kCodes, std::move(codes)});

  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) return "Cannot create the directory " + dir.string() + ": " + ec.message();
  for (const FileImage& f : files) {
    error = WriteFile(dir / f.name, f.bytes);
    if (!error.empty()) return error;
  }
  if (!contents.codeTables) {
    // The file the program would open, whatever the case of its name.
    const std::filesystem::path stale = FindFile(dir, kCodes);
    if (!stale.empty()) std::filesystem::remove(stale, ec);
    if (ec)
      return "Cannot remove " + stale.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace db
