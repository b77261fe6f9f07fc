// The code tables of a MAS import: vendors, types and the material names.
#include "tools/MasNames.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tools::mas {

namespace {

// The type slots, in the order of the built-in tables: the three ferrite
// and powder kinds keep their names, the others are named for what MAS
// files under them.
constexpr const char* kTypeNames[db::kTypeCount] = {
    "MnZn Ferrite", "NiZn Ferrite", "Powdered-Iron", "Moly-Permalloy",
    "Amorphous",    "Alloy Powder", "Nanocrystal"};

constexpr size_t kVendorColumns = 11;  // the material browse's vendor column
constexpr size_t kNameLength = 5;      // the browse screens' material column

std::vector<std::string> Split(const std::string& s, const char* separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = std::min(s.find_first_of(separators, start), s.size());
    if (end > start) parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The first character of a word (a whole UTF-8 sequence), upper-cased.
std::string Initial(const std::string& word) {
  size_t n = 1;
  while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
  std::string s = word.substr(0, n);
  if (n == 1) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A full name split into its family (every word but the last) and grade.
std::pair<std::string, std::string> FamilyAndGrade(const std::string& name) {
  const size_t blank = name.find_last_of(' ');
  if (blank == std::string::npos) return {"", name};
  return {name.substr(0, blank), name.substr(blank + 1)};
}

// The family's code before it is fitted to the name's length: "-" for the
// Mix family, a one-word family of up to three characters itself, any other
// the initials of its words (split at blanks and hyphens).
std::string FamilyCode(const std::string& family) {
  if (family == "Mix") return "-";
  const std::vector<std::string> parts = Split(family, " -");
  if (parts.size() == 1 && parts[0].size() <= 3) return parts[0];
  std::string code;
  for (const std::string& p : parts) code += Initial(p);
  return code;
}

}  // namespace

std::optional<int> TypeSlot(const std::string& kind, const std::string& composition) {
  if (kind == "ferrite") {
    if (composition == "MnZn") return 0;
    return 1;  // NiZn, and the one MgZn ferrite
  }
  if (kind == "powder") {
    if (composition == "Iron" || composition == "Carbonyl Iron") return 2;
    if (composition == "FeNiMo") return 3;
    return 5;
  }
  if (kind == "amorphous") return 4;
  if (kind == "nanocrystalline") return 6;
  return std::nullopt;
}

std::string VendorName(const std::string& maker) {
  std::string name = maker;
  while (name.size() > kVendorColumns && name.find(' ') != std::string::npos)
    name = name.substr(name.find(' ') + 1);
  return name;
}

std::string ShortName(const std::string& /*maker*/, const std::string& name,
                      const std::vector<std::string>& makerNames) {
  const auto [family, grade] = FamilyAndGrade(name);
  if (family.empty()) return grade;
  // The code is fitted to the family's longest grade, so that a family's
  // names share one code.
  size_t longest = 0;
  for (const std::string& other : makerNames) {
    const auto [f, g] = FamilyAndGrade(other);
    if (f == family) longest = std::max(longest, g.size());
  }
  std::string code = FamilyCode(family);
  if (code.size() + longest > kNameLength && code.size() > 2)
    code = Initial(code) + code.substr(code.size() - 1);
  if (code.size() + longest > kNameLength && code.size() > 1) code = Initial(code);
  return code + grade;
}

MasCodeTables MakeCodeTables(const std::vector<MaterialId>& materials) {
  MasCodeTables out;
  db::CodeTables built;
  db::LoadCodeTables(built);
  out.tables.formNames = built.formNames;
  for (int t = 0; t < db::kTypeCount; ++t) out.tables.typeNames[t] = kTypeNames[t];

  // The makers, each once, in the order of their shown names.
  std::map<std::string, std::vector<std::string>> namesByMaker;
  for (const MaterialId& m : materials) namesByMaker[m.maker].push_back(m.name);
  std::vector<std::string> makers;
  for (const auto& [maker, names] : namesByMaker) makers.push_back(maker);
  std::stable_sort(makers.begin(), makers.end(), [](const std::string& a, const std::string& b) {
    return Upper(VendorName(a)) < Upper(VendorName(b));
  });
  std::map<std::string, int> vendorOf;
  for (size_t v = 0; v < makers.size() && v < db::kVendorCount; ++v) {
    vendorOf[makers[v]] = static_cast<int>(v);
    out.tables.vendorNames[v] = VendorName(makers[v]);
  }

  std::map<int, std::set<std::string>> taken;  // upper-cased names by vendor
  std::array<std::array<int, db::kTypeCount>, db::kVendorCount> counts{};
  for (const MaterialId& m : materials) {
    out.byIndex.emplace_back();
    const auto vendor = vendorOf.find(m.maker);
    const std::optional<int> type = TypeSlot(m.kind, m.composition);
    if (vendor == vendorOf.end()) {
      out.refused.push_back(m.maker + " " + m.name + ": no vendor slot is left for its maker");
      continue;
    }
    if (!type) {
      out.refused.push_back(m.maker + " " + m.name + ": the kind \"" + m.kind + "\" has no type slot");
      continue;
    }
    int& count = counts[static_cast<size_t>(vendor->second)][static_cast<size_t>(*type)];
    if (count > 255) {
      out.refused.push_back(m.maker + " " + m.name + ": its vendor's list for its type is full");
      continue;
    }
    std::string word = ShortName(m.maker, m.name, namesByMaker[m.maker]);
    const std::string base = word;
    for (int k = 2; !taken[vendor->second].insert(Upper(word)).second; ++k)
      word = base + "#" + std::to_string(k);
    std::string& list = out.tables.vendorMaterialNames[static_cast<size_t>(vendor->second)]
                                                      [static_cast<size_t>(*type)];
    list += word + " ";
    const MaterialCode code{static_cast<uint8_t>(vendor->second), static_cast<uint8_t>(*type),
                            static_cast<uint8_t>(count++)};
    out.byIndex.back() = code;
    out.codes.try_emplace({m.maker, m.name}, code);
  }
  return out;
}

}  // namespace tools::mas
