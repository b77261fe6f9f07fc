// Printing a database in source syntax.
#include "tools/DatabaseDump.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "db/Curves.h"
#include "db/Database.h"
#include "pc/Cp437.h"
#include "tools/EffectiveParameters.h"
#include "tools/FigureAssembler.h"
#include "tools/SourceCodes.h"
#include "tools/SourceParser.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

std::string Text(const std::string& cp437) { return pc::cp437::ToUtf8(cp437); }

void Field(std::string& out, const char* name, const std::string& value) {
  std::string line = "  ";
  line += name;
  while (line.size() < 26) line.push_back(' ');
  out += line + value + "\n";
}

std::string MaterialText(const db::CodeTables& codes, int vendor, int type, int index) {
  return Text(codes.VendorName(vendor) + ", " + codes.TypeName(type) + ", " +
              codes.MaterialName(vendor, type, index));
}

// The body of a curve as points or family lines, as the graph screen reads
// it (db::CurveCursor); false when the body is not one the source syntax
// writes: values left over or missing, an entry the graphs leave out or
// that ends the plot, or a frame with two logarithmic axes and no entries.
bool CurveLines(const db::CurveRecord& c, std::vector<std::string>& lines) {
  using Kind = db::CurveStep::Kind;
  const std::vector<uint8_t> bytes = db::EncodeCurve(c);
  db::CurveCursor in(bytes);
  const bool family = in.Scheme() == db::AxisScheme::kLogXY;
  if (family && c.entryCount == 0) return false;
  std::vector<std::vector<std::string>> curves(1);  // the pairs of each curve
  std::vector<float> labels;
  while (const std::optional<db::CurveStep> s = in.Next()) {
    if (in.PastEnd() || s->kind == Kind::kZero || s->kind == Kind::kEnd) return false;
    if (s->kind == Kind::kPoint) {
      if (s->startsCurve && s->entry > 1) curves.emplace_back();
      curves.back().push_back(" " + SingleText(s->x) + " " + SingleText(s->y));
    } else if (s->kind != Kind::kSeparator) {
      labels.push_back(s->label);
    }
  }
  if (in.Offset() != bytes.size()) return false;
  if (curves.size() == 1) {
    // Eight points to a line, but a single curve of a family frame on one.
    const std::vector<std::string>& points = curves[0];
    std::string line = "points";
    for (size_t i = 0; i < points.size(); ++i) {
      line += points[i];
      if (!family && i % 8 == 7 && i + 1 < points.size()) {
        lines.push_back(line);
        line = "points";
      }
    }
    lines.push_back(line);
    return true;
  }
  for (size_t k = 0; k < curves.size(); ++k) {
    std::string line = "family " + SingleText(labels[k]) + ":";
    for (const std::string& pair : curves[k]) line += pair;
    lines.push_back(line);
  }
  return true;
}

// Whether build would compute lm, Ae and Ve for a core that gives none of
// them: its form has a formula and its dimensions are those of a core.
bool BuildWouldCompute(const db::CoreEntry& e, const db::CodeTables& codes) {
  const db::CoreRecord& r = e.record;
  if (r.pathLength != 0 || r.effectiveArea != 0 || r.effectiveVolume != 0) return false;
  std::array<double, 8> mm{};
  for (int k = 0; k < 8; ++k)
    mm[k] = e.dimensions.dim[k] == 0 ? 0 : db::DimensionMm(e.dimensions.dim[k]);
  return ConstantsForForm(codes.FormName(r.formCode), mm).has_value();
}

// A long measure the reader takes in the coarser unit although it fits the
// finer one: the source syntax cannot ask for that (build keeps the finer
// unit while it fits), so the dump says so.
bool CoarseWhereFineFits(int16_t stored) {
  return stored < 0 && -static_cast<int>(stored) * 10 <= 32767;
}

// The new file beside `target` that a dump writes first.
std::filesystem::path AsideOf(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".new");
}

// `text` written whole to `path` and on the disk; false with the reason.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::vector<std::string>& errors) {
  errno = 0;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
            ::fsync(::fileno(out)) == 0;
  const int cause = errno;
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok)
    errors.push_back("Cannot write " + path.string() + ": " +
                     std::strerror(cause ? cause : errno ? errno : EIO));
  return ok;
}

}  // namespace

std::string DimensionToleranceText(uint8_t plus, uint8_t minus) {
  if (plus == 0 && minus == 0) return {};
  if (plus == 255 && minus == 255) return {};  // has no source form; the caller notes it
  if (plus == 255) return minus ? "max -" + ScaledText(minus, 1) : "max";
  if (minus == 255) return plus ? "min +" + ScaledText(plus, 1) : "min";
  if (plus == minus) return "+-" + ScaledText(plus, 1);
  return "+" + ScaledText(plus, 1) + " -" + ScaledText(minus, 1);
}

std::string AlToleranceText(uint8_t plus, uint8_t minus) {
  if (plus == 0 && minus == 0) return {};
  if (plus == 0 && minus == 255) return "min";
  if (plus == minus) return "+-" + std::to_string(plus);
  return "+" + std::to_string(plus) + " -" + std::to_string(minus);
}

std::string DumpDatabaseSource(const db::DatabaseContents& contents) {
  return "dbDateText      " + Text(contents.dbDateText) + "\n" + "dbRevisionText  " +
         Text(contents.dbRevisionText) + "\n";
}

std::string DumpMaterialSource(const db::DatabaseContents& contents, const db::CodeTables& codes) {
  std::string out;
  for (size_t i = 0; i < contents.materials.size(); ++i) {
    const db::MaterialEntry& e = contents.materials[i];
    const db::MaterialRecord& m = e.record;
    out += "# record " + std::to_string(i + 1) + "\n";
    out += "material " + MaterialText(codes, m.vendorCode, m.typeCode, m.nameIndex) + "\n";
    auto single = [&](const char* name, float v, bool always = false) {
      if (v != 0 || always) Field(out, name, SingleText(v));
    };
    single("initialPermeability", m.initialPermeability, true);
    single("initialPermeabilityFreq", m.initialPermeabilityFreq);
    single("maximumPermeability", m.maximumPermeability);
    single("saturationFluxDensity", m.saturationFluxDensity, true);
    single("saturationFieldStrength", m.saturationFieldStrength);
    single("coerciveForce", m.coerciveForce);
    single("residualFluxDensity", m.residualFluxDensity);
    single("frequencyMin", m.frequencyMin);
    single("frequencyMax", m.frequencyMax);
    single("relativeLossFactor", m.relativeLossFactor);
    single("lossFactorFreq", m.lossFactorFreq);
    if (m.lossFactorTemp != 0) Field(out, "lossFactorTemp", std::to_string(m.lossFactorTemp));
    single("disaccommodationFactor", m.disaccommodationFactor);
    single("volumeResistivity", m.volumeResistivity);
    single("specificGravity", m.specificGravity);
    Field(out, "curieTemperature", std::to_string(m.curieTemperature));
    if (e.hasNotes) Field(out, "notes", Text(e.notes));
    for (const auto& [number, c] : e.curves) {
      out += "  curve " + std::to_string(number) + "\n";
      Field(out, "  frame", std::to_string(c.frameKind));
      Field(out, "  vertical", SingleText(c.verticalMin) + " " + SingleText(c.verticalMax));
      Field(out, "  horizontal", SingleText(c.horizontalMin) + " " + SingleText(c.horizontalMax));
      std::vector<std::string> lines;
      if (CurveLines(c, lines)) {
        for (const std::string& l : lines) out += "    " + l + "\n";
      } else {
        out += "    # " + std::to_string(c.entryCount) + " entries in " +
               std::to_string(c.body.size()) + " values that the graphs would not read\n";
      }
    }
    out += "\n";
  }
  return out;
}

std::string DumpCoreSource(const db::DatabaseContents& contents, const db::CodeTables& codes) {
  std::string out;
  for (size_t i = 0; i < contents.cores.size(); ++i) {
    const db::CoreEntry& e = contents.cores[i];
    const db::CoreRecord& r = e.record;
    out += "# record " + std::to_string(i + 1) + "\n";
    out += "core " + Text(e.partNumber) + "\n";
    Field(out, "material", MaterialText(codes, r.matVendorCode, r.matTypeCode, r.matNameIndex));
    Field(out, "form", Text(codes.FormName(r.formCode)));
    if (BuildWouldCompute(e, codes)) {
      // Stored as not given; left out, build would compute them from the
      // dimensions. Given as 0 they stay 0.
      out += "  # lm, Ae and Ve not given\n";
      Field(out, "lm", "0");
      Field(out, "Ae", "0");
      Field(out, "Ve", "0");
    }
    if (r.pathLength) Field(out, "lm", ScaledText(r.pathLength, 2));
    if (r.effectiveArea) Field(out, "Ae", ScaledText(r.effectiveArea, 3));
    if (r.minimumArea) Field(out, "Amin", ScaledText(r.minimumArea, 3));
    if (r.effectiveVolume) Field(out, "Ve", ScaledText(r.effectiveVolume, 2));
    if (r.weight > 0) Field(out, "weight", ScaledText(r.weight, 2));
    if (r.weight < 0) {
      if (CoarseWhereFineFits(r.weight))
        out += "  # weight stored in 0.1 g although it fits 0.01 g; build stores it in 0.01 g\n";
      Field(out, "weight", ScaledText(-static_cast<int>(r.weight), 1));
    }
    if (r.figureNumber) Field(out, "figure", std::to_string(r.figureNumber));
    if (r.inductanceFactor != 0) Field(out, "Al", SingleText(r.inductanceFactor));
    const std::string alTol = AlToleranceText(r.alTolerancePlus, r.alToleranceMinus);
    if (!alTol.empty()) Field(out, "AlTol", alTol);
    for (int k = 0; k < 8; ++k) {
      const int16_t d = e.dimensions.dim[k];
      if (d == 0) continue;
      const char name[2] = {static_cast<char>('A' + k), 0};
      std::string value = d > 0 ? ScaledText(d, 3) : ScaledText(-static_cast<int>(d), 2);
      const uint8_t plus = e.dimensions.tolPlus[k], minus = e.dimensions.tolMinus[k];
      const std::string tol = DimensionToleranceText(plus, minus);
      if (!tol.empty()) value += " " + tol;
      if (plus == 255 && minus == 255) value += "   # tolerance bytes 255 and 255";
      if (CoarseWhereFineFits(d))
        out += std::string("  # ") + name +
               " stored in 0.01 mm although it fits 0.001 mm; build stores it in 0.001 mm\n";
      Field(out, name, value);
    }
    if (r.bobbinNumber > 0) Field(out, "bobbin", std::to_string(r.bobbinNumber));
    if (!e.notes.empty()) Field(out, "notes", Text(e.notes));
    out += "\n";
  }
  return out;
}

std::string DumpFigureSource(const db::DatabaseContents& contents) {
  std::string out;
  for (size_t k = 0; k < contents.figures.size(); ++k) {
    out += "figure " + std::to_string(k + 1) + "\n";
    for (int ega = 0; ega < 2; ++ega) {
      out += ega ? "ega\n" : "cga\n";
      for (const std::string& line :
           DisassembleProgram(ega ? contents.figures[k].ega : contents.figures[k].cga))
        out += "  " + line + "\n";
    }
    out += "\n";
  }
  return out;
}

namespace {

// The tables the contents are named by: their own, or the built-in ones.
db::CodeTables TablesOf(const db::DatabaseContents& contents) {
  if (contents.codeTables) return *contents.codeTables;
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  return codes;
}

}  // namespace

std::string DumpAll(const db::DatabaseContents& contents) {
  const db::CodeTables codes = TablesOf(contents);
  const std::string own = contents.codeTables ? "# ---- codes.txt\n" + DumpCodeSource(codes) + "\n" : "";
  return own + "# ---- database.txt\n" + DumpDatabaseSource(contents) + "\n# ---- materials.txt (" +
         std::to_string(contents.materials.size()) + " materials)\n" +
         DumpMaterialSource(contents, codes) + "# ---- cores.txt (" +
         std::to_string(contents.cores.size()) + " cores)\n" + DumpCoreSource(contents, codes) +
         "# ---- figures.txt (" + std::to_string(contents.figures.size()) + " figures)\n" +
         DumpFigureSource(contents);
}

bool DumpToFolder(const db::DatabaseContents& contents, const std::filesystem::path& helpFile,
                  const std::filesystem::path& dest, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dest, ec);
  if (ec) {
    errors.push_back("Cannot create the directory " + dest.string() + ": " + ec.message());
    return false;
  }
  const db::CodeTables codes = TablesOf(contents);
  std::vector<std::pair<std::string, std::string>> files = {
      {kDatabaseSource, DumpDatabaseSource(contents)},
      {kMaterialSource, DumpMaterialSource(contents, codes)},
      {kCoreSource, DumpCoreSource(contents, codes)},
      {kFigureSource, DumpFigureSource(contents)},
  };
  // codes.txt only for contents with tables of their own; an older one in
  // `dest` would give the build tables the database does not have.
  if (contents.codeTables) files.insert(files.begin(), {kCodeSource, DumpCodeSource(codes)});
  // Every file is written beside its target first and all are renamed into
  // place once all are written, so that a dump that fails (a full disk, a
  // write error) leaves the sources that were there whole.
  std::vector<std::string> written;
  auto fail = [&] {
    for (const std::string& name : written) fs::remove(AsideOf(dest / name), ec);
    return false;
  };
  for (const auto& [name, text] : files) {
    if (!WriteWhole(AsideOf(dest / name), text, errors)) return fail();
    written.push_back(name);
  }
  if (!helpFile.empty()) {
    const std::optional<std::string> help = ReadWholeFile(helpFile);
    if (!help) {
      errors.push_back("Cannot read " + helpFile.string());
      return fail();
    }
    if (!WriteWhole(AsideOf(dest / db::kHelp), *help, errors)) return fail();
    written.push_back(db::kHelp);
  }
  if (!contents.codeTables) {
    fs::remove(dest / kCodeSource, ec);
    if (ec) {
      errors.push_back("Cannot remove " + (dest / kCodeSource).string() + ": " + ec.message());
      return fail();
    }
  }
  for (const std::string& name : written) {
    fs::rename(AsideOf(dest / name), dest / name, ec);
    if (ec) {
      errors.push_back("Cannot move " + AsideOf(dest / name).string() + " into place: " + ec.message());
      return fail();
    }
  }
  return true;
}

}  // namespace tools
