// Loading a database directory into memory and decoding it.
#include "tools/DatabaseImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "db/CodeFile.h"
#include "db/Curves.h"
#include "db/Layout.h"
#include "db/Status.h"

namespace tools {

namespace {

void Load(const std::filesystem::path& dir, ImageFile& file, std::vector<std::string>& problems) {
  const std::filesystem::path path = db::FindFile(dir, file.name);
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(path.string() + ": cannot be read");
    return;
  }
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    problems.push_back(path.string() + ": cannot be read");
    file.bytes.clear();
    return;
  }
  file.present = true;
}

std::string Text(std::string_view bytes) { return std::string(bytes); }

void DecodeMaterials(const DatabaseImage& image, db::DatabaseContents& out) {
  const int materials = ImageMaterialCount(image);
  for (int r = 1; r <= materials; ++r) {
    db::MaterialEntry e;
    e.record = db::DecodeMaterial(db::RecordAt<db::kMaterialRecordSize>(image.material1.Bytes(), r));
    if (db::HasNote(e.record)) {
      e.hasNotes = true;
      e.notes = Text(db::MaterialNoteAt(image.material3.Bytes(), e.record.notesOffset));
    }
    // In the order they lie in material.db2, so that writing them again
    // gives the same offsets whatever order of curve numbers that is.
    std::vector<int> order;
    for (int k = 0; k < db::kCurveCount; ++k)
      if (e.record.curveOffset[k] != 0) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return e.record.curveOffset[a] < e.record.curveOffset[b];
    });
    for (int k : order) {
      const auto bytes = db::CurveBytesAt(image.material2.Bytes(), e.record.curveOffset[k]);
      e.curves.push_back({k + 1, db::ReadCurveRecord(bytes)});
    }
    out.materials.push_back(std::move(e));
  }
}

void DecodeCores(const DatabaseImage& image, db::DatabaseContents& out) {
  if (image.core1.bytes.size() < db::kCoreRecordSize) return;  // not even a trailer
  const int cores = ImageCoreCount(image);
  for (int r = 1; r <= cores + 1; ++r) {
    const db::CoreRecord c = db::DecodeCore(db::RecordAt<db::kCoreRecordSize>(image.core1.Bytes(), r));
    const std::string part = Text(db::TextAt(image.core3.Bytes(), c.partNumberOffset, c.partNumberLength));
    const std::string notes = Text(db::TextAt(image.core3.Bytes(), c.notesOffset, c.notesLength));
    if (r == cores + 1) {  // the trailer
      out.dbDateText = part;
      out.dbRevisionText = notes;
      break;
    }
    db::CoreEntry e;
    e.record = c;
    e.partNumber = part;
    e.notes = notes;
    const auto dimensions = db::RecordAt<db::kDimensionRecordSize>(image.core2.Bytes(), c.dimensionRecord);
    e.dimensions = db::DecodeDimensions(dimensions);
    out.cores.push_back(std::move(e));
  }
}

void DecodeFigures(const DatabaseImage& image, db::DatabaseContents& out) {
  const std::span<const uint8_t> file = image.figures.Bytes();
  const int count = db::DecodeFigureCount(file);
  const std::vector<db::FigureEntry> cga = db::DecodeFigureDirectory(file, count, false);
  const std::vector<db::FigureEntry> ega = db::DecodeFigureDirectory(file, count, true);
  for (int k = 1; k <= count; ++k)
    out.figures.push_back({Text(db::FigureAt(file, cga[k])), Text(db::FigureAt(file, ega[k]))});
}

}  // namespace

std::filesystem::path FindDatabaseFile(const std::filesystem::path& dir, const std::string& name) {
  return db::FindFile(dir, name);
}

DatabaseImage LoadDatabaseImage(const std::filesystem::path& dir,
                                std::vector<std::string>& problems) {
  DatabaseImage image;
  for (ImageFile* f : {&image.material1, &image.material2, &image.material3, &image.core1,
                       &image.core2, &image.core3, &image.index, &image.figures, &image.help,
                       &image.codes})
    Load(dir, *f, problems);
  return image;
}

int ImageCoreCount(const DatabaseImage& image) {
  return db::CoreCountOf(image.core1.bytes.size());
}

int ImageMaterialCount(const DatabaseImage& image) {
  return db::MaterialCountOf(image.material1.bytes.size());
}

int ImageDimensionCount(const DatabaseImage& image) {
  return db::DimensionCountOf(image.core2.bytes.size());
}

int ImageFigureCount(const DatabaseImage& image) {
  return db::DecodeFigureCount(image.figures.Bytes());
}

db::DatabaseContents DecodeDatabaseImage(const DatabaseImage& image) {
  db::DatabaseContents out;
  DecodeMaterials(image, out);
  DecodeCores(image, out);
  DecodeFigures(image, out);
  db::CodeTables tables;
  if (image.codes.present && ImageCodeTables(image, tables).empty()) out.codeTables = std::move(tables);
  return out;
}

std::string ImageCodeTables(const DatabaseImage& image, db::CodeTables& tables) {
  db::LoadCodeTables(tables);
  if (!image.codes.present) return {};
  db::CodeTables read;
  std::string problem = db::DecodeCodeFile(image.codes.Bytes(), read);
  if (problem.empty()) tables = std::move(read);
  return problem;
}

}  // namespace tools
