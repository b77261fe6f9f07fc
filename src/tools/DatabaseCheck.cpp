// Database checks. Each problem is one line naming the file, the record
// where there is one, and what is wrong.
#include "tools/DatabaseCheck.h"

#include <algorithm>

#include "db/CodeTables.h"
#include "tools/FigureAssembler.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

class Problems {
 public:
  void Add(const ImageFile& file, const std::string& what) { list.push_back(file.name + ": " + what); }
  void Add(const ImageFile& file, int record, const std::string& what) {
    list.push_back(file.name + ": record " + std::to_string(record) + ": " + what);
  }
  std::vector<std::string> list;
};

std::string N(long long v) { return std::to_string(v); }

// The number of named (non-empty) words of a code-table list.
bool NamesMaterial(const db::CodeTables& codes, int vendor, int type, int index) {
  if (vendor < 0 || vendor >= db::kVendorCount || type < 0 || type >= db::kTypeCount) return false;
  const std::string& list = codes.MaterialNames(vendor, type);
  int k = 0;
  size_t start = 0;
  while (start < list.size()) {
    size_t blank = list.find(' ', start);
    if (blank == std::string::npos) blank = list.size();
    if (k == index) return blank > start;
    ++k;
    start = blank + 1;
  }
  return false;
}

// Codes of a material or core record: inside the tables and naming a material.
void CheckCodes(Problems& p, const db::CodeTables& codes, const ImageFile& file, int record,
                int vendor, int type, int nameIndex) {
  if (vendor >= db::kVendorCount)
    p.Add(file, record, "vendor code " + N(vendor) + " is outside the vendor table (0-18)");
  else if (type >= db::kTypeCount)
    p.Add(file, record, "type code " + N(type) + " is outside the type table (0-6)");
  else if (!NamesMaterial(codes, vendor, type, nameIndex))
    p.Add(file, record,
          "material name index " + N(nameIndex) + " names no material of " +
              codes.VendorName(vendor) + ", " + codes.TypeName(type));
}

// A text (offset, length) inside core.db3.
void CheckText(Problems& p, const DatabaseImage& image, int record, const char* what,
               int64_t offset, int length) {
  if (length == 0) return;
  const int64_t size = static_cast<int64_t>(image.core3.bytes.size());
  if (offset < 0 || offset + length > size)
    p.Add(image.core1, record,
          std::string(what) + " at " + N(offset) + ", " + N(length) +
              " bytes, lies outside core.db3 (" + N(size) + " bytes)");
}

void CheckCores(Problems& p, const DatabaseImage& image, const db::CodeTables& codes) {
  const ImageFile& f = image.core1;
  const size_t size = f.bytes.size();
  if (size % db::kCoreRecordSize != 0)
    p.Add(f, "length " + N(size) + " is not a multiple of " + N(db::kCoreRecordSize));
  if (size < db::kCoreRecordSize) {
    p.Add(f, "holds no trailer record");
    return;
  }
  const int cores = ImageCoreCount(image);
  const int64_t trailerAt = int64_t{cores} * db::kCoreRecordSize;
  if (f.bytes[trailerAt] != 'T') p.Add(f, cores + 1, "the trailer record does not start with T");
  if (image.core2.present && image.core2.bytes.size() % db::kDimensionRecordSize != 0)
    p.Add(image.core2, "length " + N(image.core2.bytes.size()) + " is not a multiple of " +
                           N(db::kDimensionRecordSize));
  const bool indexWhole = image.index.bytes.size() == 4 * static_cast<size_t>(cores);
  if (image.index.present && !indexWhole)
    p.Add(image.index, "length " + N(image.index.bytes.size()) + " is not 4 x " + N(cores) +
                           " cores = " + N(4LL * cores));

  const int dims = ImageDimensionCount(image);
  const int figures = image.figures.present ? ImageFigureCount(image) : 0;
  for (int r = 1; r <= cores + 1; ++r) {
    std::array<uint8_t, db::kCoreRecordSize> bytes;
    std::copy_n(f.bytes.begin() + int64_t{r - 1} * db::kCoreRecordSize, bytes.size(), bytes.begin());
    const db::CoreRecord c = db::DecodeCore(bytes);
    if (r == cores + 1) {
      CheckText(p, image, r, "the database label", c.partNumberOffset, c.partNumberLength);
      CheckText(p, image, r, "the revision label", c.notesOffset, c.notesLength);
      break;
    }
    CheckCodes(p, codes, f, r, c.matVendorCode, c.matTypeCode, c.matNameIndex);
    if (c.formCode >= db::kFormCount)
      p.Add(f, r, "form code " + N(c.formCode) + " is outside the form table (0-24)");
    if (c.partNumberLength == 0) p.Add(f, r, "has no part number");
    CheckText(p, image, r, "the part number", c.partNumberOffset, c.partNumberLength);
    CheckText(p, image, r, "the notes", c.notesOffset, c.notesLength);
    if (c.dimensionRecord < 1 || c.dimensionRecord > dims)
      p.Add(f, r, "dimension record " + N(c.dimensionRecord) + " is not in core.db2 (1-" +
                      N(dims) + ")");
    if (c.figureNumber > 255)
      p.Add(f, r, "figure " + N(c.figureNumber) + " is above 255: the index keeps only its low byte");
    else if (c.figureNumber != 0 && (c.figureNumber < 1 || c.figureNumber > figures))
      p.Add(f, r, "figure " + N(c.figureNumber) + " is not in the figure file (" +
                      (figures ? "1-" + N(figures) : std::string("no figures")) + ")");
    if (image.index.present && indexWhole) {
      const uint8_t want[4] = {c.matVendorCode, c.matTypeCode, c.formCode,
                               static_cast<uint8_t>(c.figureNumber & 0xFF)};
      for (int col = 0; col < 4; ++col) {
        const uint8_t got = image.index.bytes[int64_t{col} * cores + (r - 1)];
        if (got != want[col])
          p.Add(image.index, r,
                "column " + N(col + 1) + " holds " + N(got) + ", the core record " + N(want[col]));
      }
    }
  }
}

void CheckMaterials(Problems& p, const DatabaseImage& image, const db::CodeTables& codes) {
  const ImageFile& f = image.material1;
  if (f.present != image.material3.present) {
    p.Add(f.present ? f : image.material3,
          std::string("is present but ") + (f.present ? image.material3.name : f.name) +
              " is not, so the program shows no materials");
  }
  if (!f.present) return;
  if (f.bytes.size() % db::kMaterialRecordSize != 0)
    p.Add(f, "length " + N(f.bytes.size()) + " is not a multiple of " + N(db::kMaterialRecordSize));
  const int materials = ImageMaterialCount(image);
  const int64_t notesSize = static_cast<int64_t>(image.material3.bytes.size());
  for (int r = 1; r <= materials; ++r) {
    std::array<uint8_t, db::kMaterialRecordSize> bytes;
    std::copy_n(f.bytes.begin() + int64_t{r - 1} * db::kMaterialRecordSize, bytes.size(),
                bytes.begin());
    const db::MaterialRecord m = db::DecodeMaterial(bytes);
    CheckCodes(p, codes, f, r, m.vendorCode, m.typeCode, m.nameIndex);
    if (m.notesOffset >= 0) {
      const int length = m.notesOffset < notesSize ? image.material3.bytes[m.notesOffset] : 0;
      if (m.notesOffset >= notesSize || m.notesOffset + 1 + length > notesSize)
        p.Add(f, r, "the note at " + N(m.notesOffset) + " lies outside material.db3 (" +
                        N(notesSize) + " bytes)");
    }
    for (int k = 0; k < db::kCurveCount; ++k) {
      const int32_t offset = m.curveOffset[k];
      if (offset == 0) continue;
      const std::string which = "curve " + N(k + 1) + " at " + N(offset);
      if (!image.material2.present) {
        p.Add(f, r, which + ": there is no material.db2");
        continue;
      }
      db::CurveRecord c;
      if (!ReadCurveRecord(image.material2, offset, c)) {
        p.Add(f, r, which + " runs past the end of material.db2");
        continue;
      }
      if (AxisSchemeOf(c.frameKind) == AxisScheme::kNone)
        p.Add(f, r, which + " has frame kind " + N(c.frameKind) + ", which no graph draws");
    }
  }
}

void CheckFigures(Problems& p, const DatabaseImage& image) {
  const ImageFile& f = image.figures;
  if (!f.present) return;
  const int64_t size = static_cast<int64_t>(f.bytes.size());
  if (size < 2) {
    p.Add(f, "holds no figure count");
    return;
  }
  const int count = db::LoadInt16(f.bytes.data());
  if (count < 0) {
    p.Add(f, "the figure count " + N(count) + " is negative");
    return;
  }
  const int64_t directoryEnd = 2 + 8LL * count;
  if (directoryEnd > size) {
    p.Add(f, "the directories of " + N(count) + " figures run past the end of the file");
    return;
  }
  for (int ega = 0; ega < 2; ++ega) {
    for (int k = 1; k <= count; ++k) {
      const uint8_t* e = f.bytes.data() + 2 + 4 * (int64_t{count} * ega + k - 1);
      const int offset = db::LoadInt16(e), length = db::LoadInt16(e + 2);
      const std::string which = std::string(ega ? "EGA" : "CGA") + " figure " + N(k);
      if (length < 0 || (length > 0 && (offset < directoryEnd || offset + length > size))) {
        p.Add(f, which + " (" + N(offset) + ", " + N(length) +
                     " bytes) lies outside the figure records");
        continue;
      }
      const std::string program(f.bytes.begin() + (length > 0 ? offset : 0),
                                f.bytes.begin() + (length > 0 ? offset + length : 0));
      const auto overflow =
          TraceFigure(program, ega ? FigureScreen::kEga : FigureScreen::kCga);
      if (overflow)
        p.Add(f, which + " draws outside its area at (" + N(overflow->x) + "," +
                     N(overflow->y) + "), instruction at byte " + N(overflow->instructionOffset));
    }
  }
}

}  // namespace

std::vector<std::string> CheckDatabaseImage(const DatabaseImage& image) {
  Problems p;
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  for (const ImageFile* f : {&image.core1, &image.core2, &image.core3, &image.index})
    if (!f->present) p.Add(*f, "missing");
  if (image.core1.present) CheckCores(p, image, codes);
  CheckMaterials(p, image, codes);
  CheckFigures(p, image);
  return p.list;
}

std::vector<std::string> CheckDatabaseDir(const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {dir.string() + ": not a directory"};
  const DatabaseImage image = LoadDatabaseImage(dir, problems);
  for (std::string& s : CheckDatabaseImage(image)) problems.push_back(std::move(s));
  return problems;
}

}  // namespace tools
