// The per-test database fixture: a temporary directory and the writer.
#include "support/FixtureDb.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "db/CodeFile.h"

namespace testsupport {

namespace {

[[noreturn]] void Fail(const std::string& what, int err) {
  throw std::runtime_error(what + ": " + std::error_code(err, std::generic_category()).message());
}

}  // namespace

// ---- builders --------------------------------------------------------------

CoreBuilder& CoreBuilder::Material(int vendor, int type, int nameIndex) {
  entry.record.matVendorCode = static_cast<uint8_t>(vendor);
  entry.record.matTypeCode = static_cast<uint8_t>(type);
  entry.record.matNameIndex = static_cast<uint8_t>(nameIndex);
  return *this;
}

CoreBuilder& CoreBuilder::AlTolerance(int plus, int minus) {
  entry.record.alTolerancePlus = static_cast<uint8_t>(plus);
  entry.record.alToleranceMinus = static_cast<uint8_t>(minus);
  return *this;
}

CoreBuilder& CoreBuilder::Dim(char letter, int stored, int tolPlus, int tolMinus) {
  if (letter < 'A' || letter > 'H') throw std::runtime_error("CoreBuilder::Dim: letter not A-H");
  const int i = letter - 'A';
  entry.dimensions.dim[i] = static_cast<int16_t>(stored);
  entry.dimensions.tolPlus[i] = static_cast<uint8_t>(tolPlus);
  entry.dimensions.tolMinus[i] = static_cast<uint8_t>(tolMinus);
  return *this;
}

MaterialBuilder::MaterialBuilder(int vendor, int type, int nameIndex) {
  entry.record.vendorCode = static_cast<uint8_t>(vendor);
  entry.record.typeCode = static_cast<uint8_t>(type);
  entry.record.nameIndex = static_cast<uint8_t>(nameIndex);
}

MaterialBuilder& MaterialBuilder::Mu(float initial, float atHz) {
  entry.record.initialPermeability = initial;
  entry.record.initialPermeabilityFreq = atHz;
  return *this;
}

MaterialBuilder& MaterialBuilder::Bsat(float gauss, float atOersted) {
  entry.record.saturationFluxDensity = gauss;
  entry.record.saturationFieldStrength = atOersted;
  return *this;
}

MaterialBuilder& MaterialBuilder::Curie(int celsius) {
  entry.record.curieTemperature = static_cast<int16_t>(celsius);
  return *this;
}

MaterialBuilder& MaterialBuilder::Frequency(float minHz, float maxHz) {
  entry.record.frequencyMin = minHz;
  entry.record.frequencyMax = maxHz;
  return *this;
}

MaterialBuilder& MaterialBuilder::Notes(std::string text) {
  entry.hasNotes = true;
  entry.notes = std::move(text);
  return *this;
}

MaterialBuilder& MaterialBuilder::Curve(int number, db::CurveRecord curve) {
  entry.curves.emplace_back(number, std::move(curve));
  return *this;
}

// ---- fixture ---------------------------------------------------------------

FixtureDb::FixtureDb() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-fixture-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("Cannot create a fixture directory " + pattern, errno);
  dir_ = pattern;
  contents.dbDateText = "Fixture DB";
  contents.dbRevisionText = "Rev 1.0";
}

FixtureDb::~FixtureDb() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);  // best effort: a destructor cannot fail a test
}

int FixtureDb::AddMaterial(db::MaterialEntry entry) {
  contents.materials.push_back(std::move(entry));
  return static_cast<int>(contents.materials.size());
}

int FixtureDb::AddCore(db::CoreEntry entry) {
  contents.cores.push_back(std::move(entry));
  return static_cast<int>(contents.cores.size());
}

int FixtureDb::AddFigure(std::string cga, std::string ega) {
  contents.figures.push_back({std::move(cga), std::move(ega)});
  return static_cast<int>(contents.figures.size());
}

void FixtureDb::Write() {
  const std::string error = db::WriteDatabase(contents, dir_);
  if (!error.empty()) throw std::runtime_error("Fixture database not written: " + error);
}

void FixtureDb::WriteHelp(const std::vector<std::string>& topics) {
  std::string text;
  for (size_t n = 0; n < topics.size(); ++n) {
    if (n > 0) text += "#\r\n";
    std::string_view topic = topics[n];
    while (!topic.empty()) {
      const size_t end = topic.find('\n');
      text += topic.substr(0, end);
      text += "\r\n";
      if (end == std::string_view::npos) break;
      topic.remove_prefix(end + 1);
    }
  }
  WriteRaw(db::kHelp, text);
}

void FixtureDb::WriteMinimalHelp() {
  std::vector<std::string> topics;
  for (int n = 0; n <= 21; ++n) topics.push_back("Help topic " + std::to_string(n));
  WriteHelp(topics);
}

void FixtureDb::Remove(std::string_view name) {
  if (::unlink(Path(name).c_str()) != 0) Fail("Cannot remove " + Path(name).string(), errno);
}

void FixtureDb::Truncate(std::string_view name, uint64_t size) {
  if (::truncate(Path(name).c_str(), static_cast<off_t>(size)) != 0)
    Fail("Cannot truncate " + Path(name).string(), errno);
}

void FixtureDb::WriteRaw(std::string_view name, std::string_view bytes) {
  const std::string path = Path(name).string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("Cannot create " + path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      Fail("Cannot write " + path, err);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) Fail("Cannot write " + path, errno);
}

void FixtureDb::WriteRaw(std::string_view name, const std::vector<uint8_t>& bytes) {
  WriteRaw(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> FixtureDb::ReadRaw(std::string_view name) const {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + Path(name).string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FixtureDb::Open(db::Database& d) const {
  d.dir = dir_;
  // The tables of the fixture's codes.db when it has one; a damaged one is
  // a test's own doing and fails it.
  if (const std::string problem = db::LoadDatabaseCodeTables(d); !problem.empty())
    throw std::runtime_error("codes.db of the fixture is damaged: " + problem);
  d.materialCount = 0;
  if (d.material1.Open(db::DataPath(d, db::kMaterial1)))
    d.materialCount = static_cast<int>(d.material1.Size() / db::kMaterialRecordSize);
  d.core1.Open(db::DataPath(d, db::kCore1));
  d.core2.Open(db::DataPath(d, db::kCore2));
  d.core3.Open(db::DataPath(d, db::kCore3));
  const int records = static_cast<int>(d.core1.Size() / db::kCoreRecordSize);
  d.coreCount = records > 0 ? records - 1 : 0;
  db::ReadCore(d, records);
  db::ReadPartNumber(d);
  d.dbDateText = d.coreText;
  db::ReadCoreNotes(d);
  d.dbRevisionText = d.coreText;
}

}  // namespace testsupport
