// Parsers of the database sources: here the stored units of the values,
// database.txt and the reading of a whole source folder. materials.txt is
// read in SourceMaterials.cpp (its curves in SourceCurves.cpp), cores.txt in
// SourceCores.cpp, figures.txt by the figure assembler, codes.txt in
// SourceCodes.cpp; materials and cores share the block grammar of
// SourceBlocks.h.
#include "tools/SourceParser.h"

#include <set>

#include "tools/FigureAssembler.h"
#include "tools/SourceBlocks.h"
#include "tools/SourceCodes.h"

namespace tools {

std::string ScaledToStored(std::string_view value, int decimals, std::string_view unit,
                           int16_t& stored) {
  const auto d = ParseDecimal(value);
  if (!d) return Quoted(value) + " is not a number";
  if (d->negative) return "must not be negative";
  const auto v = d->Scaled(decimals);
  if (!v || *v > kMaxInt16)
    return Quoted(value) + " " + std::string(unit) + " is too large (at most " +
           ScaledText(kMaxInt16, decimals) + " " + std::string(unit) + ")";
  if (*v == 0 && !d->IsZero())
    return Quoted(value) + " " + std::string(unit) + " rounds to 0, which means not given";
  stored = static_cast<int16_t>(*v);
  return {};
}

namespace {

// Both long measures keep the finer unit while it fits in 16 bits and fall
// back to a ten times coarser one, marked by the negative sign.
std::string TwoScaleToStored(std::string_view value, int fine, std::string_view unit,
                             int16_t& stored) {
  const auto d = ParseDecimal(value);
  if (!d) return Quoted(value) + " is not a number";
  if (d->negative) return "must not be negative";
  if (d->IsZero()) return "0 means not given; leave the line out";
  const auto v = d->Scaled(fine);
  if (!v) return Quoted(value) + " " + std::string(unit) + " is too large";
  if (*v == 0) return Quoted(value) + " " + std::string(unit) + " rounds to 0";
  if (*v <= kMaxInt16) {
    stored = static_cast<int16_t>(*v);
    return {};
  }
  const auto coarse = d->Scaled(fine - 1);
  if (!coarse || *coarse > kMaxInt16)
    return Quoted(value) + " " + std::string(unit) + " is too large (at most " +
           ScaledText(kMaxInt16, fine - 1) + " " + std::string(unit) + ")";
  stored = static_cast<int16_t>(-*coarse);
  return {};
}

}  // namespace

std::string DimensionToStored(std::string_view mm, int16_t& stored) {
  return TwoScaleToStored(mm, 3, "mm", stored);
}

std::string WeightToStored(std::string_view grams, int16_t& stored) {
  return TwoScaleToStored(grams, 2, "g", stored);
}

std::string ToleranceToStored(std::string_view percent, uint8_t& stored) {
  if (!percent.empty() && percent.back() == '%') percent.remove_suffix(1);
  const auto d = ParseDecimal(percent);
  const auto v = d && !d->negative ? d->Scaled(1) : std::nullopt;
  if (!v || *v > 254) return Quoted(percent) + " is not a tolerance in 0..25.4 %";
  stored = static_cast<uint8_t>(*v);
  return {};
}

bool ParseDatabaseSource(std::string_view text, const std::string& file,
                         db::DatabaseContents& out, std::vector<std::string>& errors) {
  ErrorList list(errors, file);
  std::set<std::string> seen;
  int lastLine = 0;
  for (const SourceLine& line : SplitSourceLines(text)) {
    lastLine = line.number;
    const std::string key = Lower(line.key);
    std::string* target = key == "dbdatetext"       ? &out.dbDateText
                          : key == "dbrevisiontext" ? &out.dbRevisionText
                                                    : nullptr;
    if (!target) {
      list.Add(line.number, line.key, "unknown field (known: dbDateText, dbRevisionText)");
      continue;
    }
    if (!FirstTime(seen, line, list)) continue;
    TextField(line, line.value, list, *target);
  }
  for (const char* name : {"dbDateText", "dbRevisionText"})
    if (!seen.count(Lower(name))) list.Add(lastLine ? lastLine : 1, name, "missing");
  return list.count() == 0;
}

bool ParseSourceFolder(const std::filesystem::path& dir, db::DatabaseContents& out,
                       std::vector<std::string>& errors) {
  const size_t before = errors.size();
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  out = {};

  auto read = [&](const char* name, bool required, std::optional<std::string>& text) {
    const std::filesystem::path path = dir / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      if (required) errors.push_back(path.string() + ": cannot be found");
      return false;
    }
    text = ReadWholeFile(path);
    if (!text) {
      errors.push_back(path.string() + ": cannot be read");
      return false;
    }
    return true;
  };
  std::optional<std::string> text;
  // The folder's own code tables, which the materials and cores are then
  // named by; with a mistake in them, the names could only be misjudged, so
  // nothing else is read.
  if (read(kCodeSource, false, text)) {
    if (!ParseCodeSource(*text, (dir / kCodeSource).string(), codes, errors)) return false;
    out.codeTables = codes;
  }
  if (read(kDatabaseSource, true, text))
    ParseDatabaseSource(*text, (dir / kDatabaseSource).string(), out, errors);
  if (read(kFigureSource, false, text))
    AssembleFigures(*text, (dir / kFigureSource).string(), out.figures, errors);
  if (read(kMaterialSource, false, text))
    ParseMaterialSource(*text, (dir / kMaterialSource).string(), codes, out.materials, errors);
  if (read(kCoreSource, true, text))
    ParseCoreSource(*text, (dir / kCoreSource).string(), codes,
                    static_cast<int>(out.figures.size()), out.cores, errors);
  return errors.size() == before;
}

}  // namespace tools
