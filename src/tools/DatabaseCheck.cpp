// Database checks. Each problem is one line: the file, then the record and
// the field where there is one ("core.db1: record 7: field formCode: ..."),
// then what is wrong. A file whose length is not a whole number of records
// is reported once and its records are not checked one by one, since they
// can no longer be told apart. Texts hold no control character and values
// are what their fields can hold, as build makes them.
#include "tools/DatabaseCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "db/CodeTables.h"
#include "db/Curves.h"
#include "db/Layout.h"
#include "tools/CodesCheck.h"
#include "tools/FigureAssembler.h"
#include "tools/SourceParser.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

// The highest help topic the program opens (the vendor information).
constexpr int kHighestHelpTopic = 21;
// Legend rows of a family of curves: row 8 down to row 24, above the key line.
constexpr int kMaxCurveLabels = 17;

class Problems {
 public:
  void Add(const ImageFile& file, const std::string& what) { list.push_back(file.name + ": " + what); }
  void Add(const ImageFile& file, int record, const std::string& field, const std::string& what) {
    list.push_back(file.name + ": record " + std::to_string(record) + ": field " + field + ": " +
                   what);
  }
  std::vector<std::string> list;
};

std::string N(long long v) { return std::to_string(v); }
std::string F(float v) { return SingleText(v); }

// The name index names a non-empty word of the vendor's list for the type.
bool NamesMaterial(const db::CodeTables& codes, int vendor, int type, int index) {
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

// The three material codes of a material or core record, by field name.
// Without tables (a damaged codes.db, reported once) only the ranges are
// checked.
void CheckCodes(Problems& p, const db::CodeTables* codes, const ImageFile& file, int record,
                const char* vendorField, const char* typeField, const char* nameField,
                int vendor, int type, int nameIndex) {
  if (vendor >= db::kVendorCount) {
    p.Add(file, record, vendorField, N(vendor) + " is outside the vendor table (0-18)");
    return;
  }
  if (type >= db::kTypeCount) {
    p.Add(file, record, typeField, N(type) + " is outside the type table (0-6)");
    return;
  }
  if (codes && !NamesMaterial(*codes, vendor, type, nameIndex))
    p.Add(file, record, nameField,
          N(nameIndex) + " names no material of " + codes->VendorName(vendor) + ", " +
              codes->TypeName(type));
}

// The first control character of a text and where it stands, if any.
std::optional<std::pair<int, size_t>> ControlIn(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsControlByte(static_cast<unsigned char>(text[i])))
      return std::pair{static_cast<int>(static_cast<unsigned char>(text[i])), i};
  return std::nullopt;
}

std::string ControlText(const std::pair<int, size_t>& control) {
  return "holds the control character " + N(control.first) + " at byte " + N(static_cast<long long>(control.second));
}

// A text (offset, length) of a core record: inside core.db3, and no control
// character in it.
void CheckText(Problems& p, const DatabaseImage& image, int record, const char* field,
               int64_t offset, int length) {
  if (length == 0 || !image.core3.present) return;  // a missing core.db3 is reported once
  bool whole = false;
  const std::string_view text = db::TextAt(image.core3.Bytes(), offset, static_cast<size_t>(length), &whole);
  const std::string where = "the text at " + N(offset) + ", " + N(length) + " bytes, ";
  if (!whole)
    p.Add(image.core1, record, field,
          where + "lies outside core.db3 (" + N(image.core3.bytes.size()) + " bytes)");
  else if (const auto control = ControlIn(text))
    p.Add(image.core1, record, field, where + ControlText(*control));
}

// A value stored as a single where build takes no negative number: finite,
// and 0 or above.
bool HoldsSingle(float v) { return std::isfinite(v) && v >= 0; }

std::string SingleProblem(float v) {
  return F(v) + (std::isfinite(v) ? " is negative" : " is not a finite number");
}

// The lengths of core.db1 and core.db2 as start-up tests them (db/Layout.h);
// false when the records of core.db1 cannot be told apart.
bool CheckCoreFileLengths(Problems& p, const DatabaseImage& image) {
  const ImageFile& f = image.core1;
  const size_t size = f.bytes.size();
  if (image.core2.present && !db::WholeDimensionRecords(image.core2.bytes.size()))
    p.Add(image.core2, "length " + N(image.core2.bytes.size()) + " is not a multiple of " +
                           N(db::kDimensionRecordSize));
  const int cores = ImageCoreCount(image);
  switch (db::CheckCore1Length(size)) {
    case db::CoreFileLength::kNotWholeRecords:
      p.Add(f, "length " + N(size) + " is not a multiple of " + N(db::kCoreRecordSize) +
                   ", so its records and the trailer cannot be found");
      return false;
    case db::CoreFileLength::kNoRecords:
      p.Add(f, "holds no trailer record");
      return false;
    case db::CoreFileLength::kTooManyRecords:
      p.Add(f, "holds " + N(cores + 1) + " records (" + N(cores) +
                   " cores and the trailer); the program takes at most " + N(kMaxCoreRecords) +
                   " and refuses the file as damaged");
      return true;
    case db::CoreFileLength::kWhole:
      return true;
  }
  return true;
}

void CheckTrailer(Problems& p, const DatabaseImage& image, int r, const db::CoreRecord& c) {
  if (!db::IsTrailer(c))
    p.Add(image.core1, r, "matVendorCode",
          "the trailer record starts with " + N(c.matVendorCode) + ", not the mark T");
  CheckText(p, image, r, "partNumberOffset", c.partNumberOffset, c.partNumberLength);
  CheckText(p, image, r, "notesOffset", c.notesOffset, c.notesLength);
}

// The four index columns of core record r against the record.
void CheckIndexColumns(Problems& p, const DatabaseImage& image, int cores, int r, const db::CoreRecord& c) {
  static const char* const kColumns[4] = {"matVendorCode", "matTypeCode", "formCode", "figureNumber"};
  const uint8_t want[4] = {c.matVendorCode, c.matTypeCode, c.formCode,
                           static_cast<uint8_t>(c.figureNumber & 0xFF)};
  for (int col = 0; col < 4; ++col) {
    const uint8_t got = image.index.bytes[int64_t{col} * cores + (r - 1)];
    if (got != want[col])
      p.Add(image.index, r, "column " + N(col + 1),
            "holds " + N(got) + ", the core record's " + kColumns[col] + " " + N(want[col]));
  }
}

// Core record r: its codes, texts, dimension record and figure number.
void CheckCoreRecord(Problems& p, const DatabaseImage& image, const db::CodeTables* codes, int r,
                     const db::CoreRecord& c) {
  const ImageFile& f = image.core1;
  CheckCodes(p, codes, f, r, "matVendorCode", "matTypeCode", "matNameIndex", c.matVendorCode,
             c.matTypeCode, c.matNameIndex);
  if (c.formCode >= db::kFormCount)
    p.Add(f, r, "formCode", N(c.formCode) + " is outside the form table (0-24)");
  if (c.partNumberLength == 0) p.Add(f, r, "partNumberLength", "0: the core has no part number");
  const std::pair<const char*, int16_t> measures[] = {
      {"pathLength", c.pathLength}, {"effectiveArea", c.effectiveArea},
      {"minimumArea", c.minimumArea}, {"effectiveVolume", c.effectiveVolume}};
  for (const auto& [name, v] : measures)
    if (v < 0) p.Add(f, r, name, N(v) + " is negative");
  if (!HoldsSingle(c.inductanceFactor)) p.Add(f, r, "inductanceFactor", SingleProblem(c.inductanceFactor));
  CheckText(p, image, r, "partNumberOffset", c.partNumberOffset, c.partNumberLength);
  CheckText(p, image, r, "notesOffset", c.notesOffset, c.notesLength);
  const int dims = ImageDimensionCount(image);
  if (image.core2.present && (c.dimensionRecord < 1 || c.dimensionRecord > dims))
    p.Add(f, r, "dimensionRecord",
          N(c.dimensionRecord) + " is not a record of core.db2 (" +
              (dims ? "1-" + N(dims) : std::string("it holds none")) + ")");
  // Without FIGURES.db1 the program runs in text only and never looks a
  // figure up, so figure numbers are only checked against a file that is there.
  const int figures = ImageFigureCount(image);
  const bool figuresKnown = image.figures.present && image.figures.bytes.size() >= 2 &&
                            db::StoredFigureCount(image.figures.Bytes()) >= 0;
  if (c.figureNumber < 0 || c.figureNumber > 255)
    p.Add(f, r, "figureNumber",
          N(c.figureNumber) + " is outside 0-255: the index keeps only its low byte");
  else if (figuresKnown && c.figureNumber > figures)
    p.Add(f, r, "figureNumber",
          N(c.figureNumber) + " is not in the figure directory (" +
              (figures ? "1-" + N(figures) : std::string("no figures")) + ")");
}

// The values of two cores that differ, by their source names; the texts'
// places, the dimension record's number and the notes do not count.
std::string ValuesThatDiffer(const db::CoreRecord& a, const db::DimensionRecord& da, const db::CoreRecord& b,
                             const db::DimensionRecord& db) {
  std::string out;
  auto differ = [&](bool different, const char* name) {
    if (!different) return;
    if (!out.empty()) out += ", ";
    out += name;
  };
  differ(a.matTypeCode != b.matTypeCode || a.matNameIndex != b.matNameIndex, "material");
  differ(a.formCode != b.formCode, "form");
  differ(a.pathLength != b.pathLength, "lm");
  differ(a.effectiveArea != b.effectiveArea, "Ae");
  differ(a.minimumArea != b.minimumArea, "Amin");
  differ(a.effectiveVolume != b.effectiveVolume, "Ve");
  differ(a.weight != b.weight, "weight");
  differ(a.figureNumber != b.figureNumber, "figure");
  differ(a.inductanceFactor != b.inductanceFactor, "Al");
  differ(a.alTolerancePlus != b.alTolerancePlus || a.alToleranceMinus != b.alToleranceMinus, "AlTol");
  static const char* const kLetters[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (int k = 0; k < 8; ++k)
    differ(da.dim[k] != db.dim[k] || da.tolPlus[k] != db.tolPlus[k] || da.tolMinus[k] != db.tolMinus[k],
           kLetters[k]);
  differ(a.bobbinNumber != b.bobbinNumber, "bobbin");
  return out;
}

// A part number given twice under one vendor names one core; with other
// values, one of the two is wrong. One problem per such pair of records.
void CheckPartNumbers(Problems& p, const DatabaseImage& image, const db::CodeTables* codes) {
  if (!image.core3.present) return;  // reported once; no part number can be read
  const int cores = ImageCoreCount(image);
  std::map<std::pair<int, std::string>, std::vector<int>> records;  // (vendor, part number) -> records
  std::vector<db::CoreRecord> core(static_cast<size_t>(cores) + 1);
  for (int r = 1; r <= cores; ++r) {
    core[r] = db::DecodeCore(db::RecordAt<db::kCoreRecordSize>(image.core1.Bytes(), r));
    if (core[r].partNumberLength == 0) continue;
    bool whole = false;  // a text outside core.db3 is reported as such
    const std::string part(db::TextAt(image.core3.Bytes(), core[r].partNumberOffset, core[r].partNumberLength, &whole));
    if (whole) records[{core[r].matVendorCode, part}].push_back(r);
  }
  auto dimensions = [&](int r) {
    return db::DecodeDimensions(db::RecordAt<db::kDimensionRecordSize>(image.core2.Bytes(), core[r].dimensionRecord));
  };
  for (const auto& [key, list] : records) {
    const std::string vendor = codes && !codes->VendorName(key.first).empty() ? codes->VendorName(key.first)
                                                                               : "vendor " + N(key.first);
    // The records of one part number fall into groups of equal values, in
    // the order of their first records; only pairs across groups are
    // reported, so that thousands of copies of one core cost no more than
    // their count.
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> groupOf(list.size());
    for (size_t j = 0; j < list.size(); ++j) {
      const int r = list[j];
      size_t g = 0;
      for (; g < groups.size(); ++g) {
        const int first = list[groups[g].front()];
        if (ValuesThatDiffer(core[first], dimensions(first), core[r], dimensions(r)).empty()) break;
      }
      if (g == groups.size()) groups.emplace_back();
      groups[g].push_back(j);
      groupOf[j] = g;
    }
    for (size_t j = 1; j < list.size(); ++j) {
      std::vector<size_t> earlier;  // the records before j with other values, in order
      for (size_t g = 0; g < groups.size() && groups[g].front() < j; ++g)
        for (size_t i : groups[g]) {
          if (g == groupOf[j] || i >= j) break;
          earlier.push_back(i);
        }
      std::sort(earlier.begin(), earlier.end());
      for (size_t i : earlier)
        p.Add(image.core1, list[j], "partNumberOffset",
              "the part number " + key.second + " of " + vendor + " is also record " + N(list[i]) +
                  "'s, with other values (" +
                  ValuesThatDiffer(core[list[i]], dimensions(list[i]), core[list[j]], dimensions(list[j])) + ")");
    }
  }
}

void CheckCores(Problems& p, const DatabaseImage& image, const db::CodeTables* codes) {
  if (!CheckCoreFileLengths(p, image)) return;
  const int cores = ImageCoreCount(image);
  const bool indexWhole = image.index.bytes.size() == 4 * static_cast<size_t>(cores);
  if (image.index.present && !indexWhole)
    p.Add(image.index, "length " + N(image.index.bytes.size()) + " is not 4 x " + N(cores) +
                           " cores = " + N(4LL * cores));
  for (int r = 1; r <= cores; ++r) {
    const db::CoreRecord c = db::DecodeCore(db::RecordAt<db::kCoreRecordSize>(image.core1.Bytes(), r));
    CheckCoreRecord(p, image, codes, r, c);
    if (image.index.present && indexWhole) CheckIndexColumns(p, image, cores, r, c);
  }
  const auto trailer = db::RecordAt<db::kCoreRecordSize>(image.core1.Bytes(), cores + 1);
  CheckTrailer(p, image, cores + 1, db::DecodeCore(trailer));
  CheckPartNumbers(p, image, codes);
}

// ---- curves ------------------------------------------------------------------

// What is wrong with a curve's frame kind, axes or entry count; "" when
// nothing is.
std::string CurveFrameProblem(const db::CurveHeader& h) {
  const db::AxisScheme scheme = db::AxisSchemeOf(h.frameKind);
  if (scheme == db::AxisScheme::kNone) return "has frame kind " + N(h.frameKind) + ", which no graph draws";
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = axis ? h.horizontalMin : h.verticalMin, hi = axis ? h.horizontalMax : h.verticalMax;
    const bool log = axis ? db::LogX(scheme) : db::LogY(scheme);
    const std::string name = axis ? "horizontal" : "vertical";
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi))
      return "has a " + name + " axis from " + F(lo) + " to " + F(hi) +
             ": the lowest value must be below the highest";
    if (log && !(lo > 0))
      return "has a logarithmic " + name + " axis starting at " + F(lo) + ": it must start above 0";
  }
  if (h.entryCount == 0) return "holds no entries";
  return {};
}

// What is wrong with one pair of the entries; "" when nothing is.
std::string CurvePairProblem(const db::CurveStep& s, const db::CurveHeader& h, db::AxisScheme scheme) {
  using Kind = db::CurveStep::Kind;
  const std::string entry = "has entry " + N(s.entry);
  const std::string pair = " (" + F(s.x) + ", " + F(s.y) + ")";
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return entry + pair + ", not a finite point";
  if (s.kind == Kind::kZero)
    return entry + pair + " with a 0 on a logarithmic axis: the graph leaves it out";
  if (s.kind != Kind::kPoint) return {};
  // The first point of a curve is plotted whatever it is; below a minimum
  // it would land outside the frame.
  if (db::LogY(scheme) && s.startsCurve && (s.x < h.horizontalMin || s.y < h.verticalMin))
    return entry + pair + " below the axis minima where a curve starts";
  if (db::LogX(scheme) && !db::LogY(scheme) && !(s.x > 0))
    return entry + " at " + F(s.x) + " on the logarithmic horizontal axis: it must lie above 0";
  return {};
}

// What is wrong with the entries, separators and labels, read as the graph
// screen reads them (db::CurveCursor); "" when nothing is.
std::string CurveEntriesProblem(db::CurveCursor& in) {
  using Kind = db::CurveStep::Kind;
  const db::CurveHeader& h = in.Header();
  int labels = 0;
  while (const std::optional<db::CurveStep> s = in.Next()) {
    if (in.PastEnd() && s->kind == Kind::kLastLabel) return "ends without the label of its last curve";
    if (in.PastEnd())
      return "runs past the end of material.db2 in entry " + N(s->entry) + " of " + N(h.entryCount);
    if (s->IsPair()) {
      if (std::string what = CurvePairProblem(*s, h, in.Scheme()); !what.empty()) return what;
      continue;
    }
    if (!std::isfinite(s->label) || !(s->label > 0))
      return "has the label " + F(s->label) + " after entry " + N(s->entry) +
             ": a curve's label is a frequency above 0";
    if (s->kind == Kind::kLabel && ++labels >= kMaxCurveLabels)
      return "holds more than " + N(kMaxCurveLabels) +
             " curves: their labels do not fit the legend rows 8-24";
  }
  return {};
}

// One curve record of material.db2: inside the file, a frame the graphs
// draw, axes a plot can be scaled to, and entries, separators and labels as
// the plotter reads them.
void CheckCurve(Problems& p, const DatabaseImage& image, int record, int curve, int32_t offset) {
  const ImageFile& d2 = image.material2;
  if (!d2.present) return;  // reported once for the file
  const std::string field = "curveOffset " + N(curve);
  const int64_t size = static_cast<int64_t>(d2.bytes.size());
  if (offset < 0 || offset + int64_t{db::kCurveHeaderSize} > size) {
    p.Add(image.material1, record, field,
          "the curve record at " + N(offset) + " does not fit in material.db2 (" + N(size) + " bytes)");
    return;
  }
  db::CurveCursor in(db::CurveBytesAt(d2.Bytes(), offset));
  std::string what = CurveFrameProblem(in.Header());
  if (what.empty()) what = CurveEntriesProblem(in);
  if (!what.empty()) p.Add(image.material1, record, field, "the curve at " + N(offset) + " " + what);
}

void CheckMaterials(Problems& p, const DatabaseImage& image, const db::CodeTables* codes) {
  const ImageFile& f = image.material1;
  if (f.present != image.material3.present) {
    p.Add(f.present ? f : image.material3,
          std::string("is present but ") + (f.present ? image.material3.name : f.name) +
              " is not, so the program shows no materials");
  }
  if (!f.present) return;
  if (f.bytes.size() % db::kMaterialRecordSize != 0) {
    p.Add(f, "length " + N(f.bytes.size()) + " is not a multiple of " +
                 N(db::kMaterialRecordSize) + ", so its records cannot be found");
    return;
  }
  const int materials = ImageMaterialCount(image);
  if (!image.material2.present) {
    // The graphs open material.db2 for any curve a record points to.
    int pointing = 0, firstRecord = 0, firstCurve = 0;
    for (int r = 1; r <= materials; ++r) {
      const db::MaterialRecord m = db::DecodeMaterial(db::RecordAt<db::kMaterialRecordSize>(f.Bytes(), r));
      for (int k = 0; k < db::kCurveCount; ++k) {
        if (m.curveOffset[k] == 0) continue;
        if (pointing++ == 0) firstRecord = r, firstCurve = k + 1;
      }
    }
    if (pointing > 0)
      p.Add(image.material2, "missing, but " + N(pointing) + " curve offset" +
                                 (pointing > 1 ? "s" : "") + " of material.db1 point into it (the first: record " +
                                 N(firstRecord) + ", curve " + N(firstCurve) + ")");
  }
  for (int r = 1; r <= materials; ++r) {
    const db::MaterialRecord m = db::DecodeMaterial(db::RecordAt<db::kMaterialRecordSize>(f.Bytes(), r));
    CheckCodes(p, codes, f, r, "vendorCode", "typeCode", "nameIndex", m.vendorCode, m.typeCode,
               m.nameIndex);
    for (const MaterialSingleField& field : MaterialSingleFields())
      if (!HoldsSingle(m.*field.member)) p.Add(f, r, field.name, SingleProblem(m.*field.member));
    bool whole = true;
    std::string_view note;
    if (db::HasNote(m) && image.material3.present)
      note = db::MaterialNoteAt(image.material3.Bytes(), m.notesOffset, &whole);
    if (!whole)
      p.Add(f, r, "notesOffset",
            "the note at " + N(m.notesOffset) + " lies outside material.db3 (" +
                N(image.material3.bytes.size()) + " bytes)");
    else if (const auto control = ControlIn(note))
      p.Add(f, r, "notesOffset", "the note at " + N(m.notesOffset) + " " + ControlText(*control));
    for (int k = 0; k < db::kCurveCount; ++k)
      if (m.curveOffset[k] != 0) CheckCurve(p, image, r, k + 1, m.curveOffset[k]);
  }
}

// The records that use each form, type and vendor code.
CodeUses CodeUsesOf(const DatabaseImage& image) {
  CodeUses uses;
  auto use = [](CodeUse* table, size_t size, int code, const std::string& where) {
    if (code < 0 || static_cast<size_t>(code) >= size) return;
    if (table[code].count++ == 0) table[code].first = where;
  };
  if (db::CheckCore1Length(image.core1.bytes.size()) != db::CoreFileLength::kNotWholeRecords)
    for (int r = 1; r <= ImageCoreCount(image); ++r) {
      const db::CoreRecord c = db::DecodeCore(db::RecordAt<db::kCoreRecordSize>(image.core1.Bytes(), r));
      const std::string where = image.core1.name + ": record " + N(r);
      use(uses.forms.data(), uses.forms.size(), c.formCode, where);
      use(uses.types.data(), uses.types.size(), c.matTypeCode, where);
      use(uses.vendors.data(), uses.vendors.size(), c.matVendorCode, where);
    }
  if (image.material1.bytes.size() % db::kMaterialRecordSize == 0)
    for (int r = 1; r <= ImageMaterialCount(image); ++r) {
      const db::MaterialRecord m = db::DecodeMaterial(db::RecordAt<db::kMaterialRecordSize>(image.material1.Bytes(), r));
      const std::string where = image.material1.name + ": record " + N(r);
      use(uses.types.data(), uses.types.size(), m.typeCode, where);
      use(uses.vendors.data(), uses.vendors.size(), m.vendorCode, where);
    }
  return uses;
}

// Where a figure program ends inside an instruction: the offset of that
// instruction, or -1.
int64_t CutShortAt(std::string_view program) {
  size_t at = 0;
  while (at < program.size()) {
    const FigureInstruction* ins = FindFigureInstruction(static_cast<uint8_t>(program[at]));
    const size_t length = 1 + static_cast<size_t>(ins ? ins->argumentCount : 0);
    if (at + length > program.size()) return static_cast<int64_t>(at);
    at += length;
  }
  return -1;
}

void CheckFigures(Problems& p, const DatabaseImage& image) {
  const ImageFile& f = image.figures;
  if (!f.present) return;
  const int64_t size = static_cast<int64_t>(f.bytes.size());
  if (size < 2) {
    p.Add(f, "holds no figure count");
    return;
  }
  const int count = db::StoredFigureCount(f.Bytes());
  if (count < 0) {
    p.Add(f, "the figure count " + N(count) + " is negative");
    return;
  }
  const int64_t directoryEnd = static_cast<int64_t>(db::FigureDirectoriesSize(count));
  if (directoryEnd > size) {
    p.Add(f, "the directories of " + N(count) + " figures run past the end of the file");
    return;
  }
  for (int ega = 0; ega < 2; ++ega) {
    const std::vector<db::FigureEntry> directory = db::DecodeFigureDirectory(f.Bytes(), count, ega != 0);
    for (int k = 1; k <= count; ++k) {
      const int offset = directory[k].offset, length = directory[k].length;
      const std::string which = std::string(ega ? "EGA" : "CGA") + " figure " + N(k) + ": ";
      if (length < 0 || (length > 0 && (offset < directoryEnd || offset + length > size))) {
        p.Add(f, which + "its directory entry (" + N(offset) + ", " + N(length) +
                     " bytes) lies outside the figure records");
        continue;
      }
      const std::string_view program = db::FigureAt(f.Bytes(), directory[k]);
      const int64_t cut = CutShortAt(program);
      if (cut >= 0)
        p.Add(f, which + "the program ends inside the instruction at byte " + N(cut));
      const auto overflow =
          TraceFigure(program, ega ? FigureScreen::kEga : FigureScreen::kCga);
      if (overflow)
        p.Add(f, which + "draws outside its area at (" + N(overflow->x) + "," +
                     N(overflow->y) + "), instruction at byte " + N(overflow->instructionOffset));
    }
  }
}

// The help file is optional (the program then says so on every F1), but one
// that is there must hold every topic the program opens.
void CheckHelp(Problems& p, const DatabaseImage& image) {
  const ImageFile& f = image.help;
  if (!f.present) return;
  int separators = 0;
  size_t start = 0;
  const std::string_view text(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "#") ++separators;
    start = end + 1;
  }
  if (separators < kHighestHelpTopic)
    p.Add(f, "holds topics 0-" + N(separators) + "; the program opens topics up to " +
                 N(kHighestHelpTopic) + ", so " +
                 (separators + 1 == kHighestHelpTopic
                      ? "topic " + N(kHighestHelpTopic) + " is"
                      : "topics " + N(separators + 1) + "-" + N(kHighestHelpTopic) + " are") +
                 " missing");
}

}  // namespace

std::vector<std::string> CheckDatabaseImage(const DatabaseImage& image) {
  Problems p;
  db::CodeTables codes;
  const std::string damaged = ImageCodeTables(image, codes);
  if (!damaged.empty())
    p.Add(image.codes, "damaged: " + damaged + "; the program refuses to start with it");
  const db::CodeTables* named = damaged.empty() ? &codes : nullptr;
  for (const ImageFile* f : {&image.core1, &image.core2, &image.core3, &image.index})
    if (!f->present) p.Add(*f, "missing");
  if (image.core1.present) CheckCores(p, image, named);
  CheckMaterials(p, image, named);
  if (image.codes.present && named)
    for (std::string& s : CheckCodeTables(codes, CodeUsesOf(image))) p.list.push_back(std::move(s));
  CheckFigures(p, image);
  CheckHelp(p, image);
  // A text quoted in a problem is shown, not sent to the terminal as it is.
  for (std::string& s : p.list) s = ShownText(s);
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
