// Reading and writing codes.txt (SourceCodes.h).
#include "tools/SourceCodes.h"

#include <array>
#include <map>

#include "db/CodeFile.h"
#include "pc/Cp437.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

std::string N(long long v) { return std::to_string(v); }

struct Kind {
  const char* key;
  int codes;  // how many codes precede the text
};
// The position in this table is the `kind` used throughout: Target's switch and the completeness
// check in ParseCodeSource rely on this order, with "names" last.
constexpr std::array<Kind, 4> kKinds = {{{"form", 1}, {"type", 1}, {"vendor", 1}, {"names", 2}}};

// The text of a line: between its first double quote and the last, which
// ends the line; "" or what is wrong, with the words before the text in
// `codes`.
std::string SplitQuoted(std::string_view value, std::vector<std::string_view>& codes, std::string_view& text) {
  const size_t open = value.find('"');
  // The size test keeps a lone quote from serving as both the opening and the closing one. For 3
  // "A"B" the first quote is at 2 and the size is 7, so the text is the 3 characters A"B.
  if (open == std::string_view::npos || value.size() < open + 2 || value.back() != '"')
    return "the text must stand in double quotes at the end of the line";
  codes = SplitWords(value.substr(0, open));
  text = value.substr(open + 1, value.size() - open - 2);
  return {};
}

// Where each entry was first given, by (kind, code, code).
using Seen = std::map<std::array<int, 3>, int>;

struct Reader {
  db::CodeTables& out;
  ErrorList& list;
  Seen seen;

  // The text of the entry `codes` of `kind`, or nullptr when they are wrong.
  std::string* Target(const SourceLine& line, int kind, const std::vector<long>& codes) {
    static const char* const kTables[] = {"form", "type", "vendor"};
    static constexpr int kCounts[] = {db::kFormCount, db::kTypeCount, db::kVendorCount};
    // For "names 14 0" the 14 is checked against the vendor count and the 0, as second code,
    // against the type count.
    const int table = kind == 3 ? 2 : kind;  // a list is named by its vendor, then its type
    for (size_t i = 0; i < codes.size(); ++i) {
      const int which = i == 0 ? table : 1;
      if (codes[i] < 0 || codes[i] >= kCounts[which]) {
        list.Add(line.number, line.key,
                 std::string(kTables[which]) + " code " + N(codes[i]) + " is outside 0-" + N(kCounts[which] - 1));
        return nullptr;
      }
    }
    // Kinds with one code get 0 in the last place, the key ParseCodeSource looks up when it
    // searches for missing entries.
    const std::array<int, 3> key = {kind, static_cast<int>(codes[0]), codes.size() > 1 ? static_cast<int>(codes[1]) : 0};
    // The entry counts as seen before its text is checked, so a line with a bad text is not
    // reported as missing as well. A repeat leaves the stored line number alone, so a third one
    // still names the first.
    const auto [it, fresh] = seen.emplace(key, line.number);
    if (!fresh) {
      list.Add(line.number, line.key, "given twice (first on line " + N(it->second) + ")");
      return nullptr;
    }
    switch (kind) {
      case 0: return &out.formNames[codes[0]];
      case 1: return &out.typeNames[codes[0]];
      case 2: return &out.vendorNames[codes[0]];
      default: return &out.vendorMaterialNames[codes[0]][codes[1]];
    }
  }

  void Read(const SourceLine& line) {
    int kind = -1;
    for (size_t k = 0; k < kKinds.size(); ++k)
      if (EqualsIgnoringCase(line.key, kKinds[k].key)) kind = static_cast<int>(k);
    if (kind < 0) {
      list.Add(line.number, line.key, "unknown line (known: form, type, vendor, names)");
      return;
    }
    std::vector<std::string_view> words;
    std::string_view text;
    if (std::string what = SplitQuoted(line.value, words, text); !what.empty()) {
      list.Add(line.number, line.key, what);
      return;
    }
    const int want = kKinds[kind].codes;
    std::vector<long> codes;
    // A word that is no number is dropped, which leaves `codes` shorter than `words` and fails the
    // count check below. The range 0-999 is only coarse; Target applies the limits of each table.
    for (std::string_view w : words)
      if (const auto n = ParseWhole(w, 0, 999)) codes.push_back(*n);
    if (static_cast<int>(words.size()) != want || static_cast<int>(codes.size()) != want) {
      list.Add(line.number, line.key,
               want == 1 ? "give the code, then the name: " + std::string(kKinds[kind].key) + " 3 \"NAME\""
                         : std::string("give the vendor and type codes, then the names: names 14 0 \"N27 N87 \""));
      return;
    }
    std::string* target = Target(line, kind, codes);
    if (!target) return;
    // Converted into a local string first, so a refused text leaves the table entry as it was.
    std::string bytes;
    if (std::string what = TextToCp437(text, bytes); !what.empty()) {
      list.Add(line.number, line.key, what);
      return;
    }
    if (bytes.size() > db::kMaxCodeText) {
      list.Add(line.number, line.key,
               "the text is " + N(bytes.size()) + " bytes long; codes.db holds at most " + N(db::kMaxCodeText));
      return;
    }
    *target = std::move(bytes);
  }
};

}  // namespace

bool ParseCodeSource(std::string_view text, const std::string& file, db::CodeTables& out,
                     std::vector<std::string>& errors) {
  // Starts from empty tables, so a names list the file does not give stays empty.
  out = {};
  ErrorList list(errors, file);
  Reader reader{out, list, {}};
  int lastLine = 0;
  for (const SourceLine& line : SplitSourceLines(text)) {
    lastLine = line.number;
    reader.Read(line);
  }
  static constexpr int kCounts[] = {db::kFormCount, db::kTypeCount, db::kVendorCount};
  // Stops before kind 3: forms, types and vendors must be complete, while a names list may be left
  // out.
  for (int kind = 0; kind < 3; ++kind)
    for (int code = 0; code < kCounts[kind]; ++code)
      if (!reader.seen.count({kind, code, 0}))
        list.Add(lastLine ? lastLine : 1, kKinds[kind].key, N(code) + " is missing");
  return list.count() == 0;
}

std::string DumpCodeSource(const db::CodeTables& t) {
  // Quotes inside a name need no escaping, since SplitQuoted reads up to the last quote of the
  // line.
  auto quoted = [](const std::string& cp437) { return "\"" + pc::cp437::ToUtf8(cp437) + "\"\n"; };
  auto code = [](int c) { return c < 10 ? " " + N(c) : N(c); };
  std::string out =
      "# The code tables of this database: form, material type and vendor names\n"
      "# by code, and each vendor's material names by type (vendor code, type\n"
      "# code), separated by single blanks.\n\n";
  // Written even when the name is empty, because the reader demands a line for each form code; the
  // same holds for types and vendors.
  for (int i = 0; i < db::kFormCount; ++i) out += "form   " + code(i) + " " + quoted(t.formNames[i]);
  out += "\n";
  for (int i = 0; i < db::kTypeCount; ++i) out += "type   " + code(i) + " " + quoted(t.typeNames[i]);
  for (int v = 0; v < db::kVendorCount; ++v) {
    out += "\nvendor " + code(v) + " " + quoted(t.vendorNames[v]);
    // Empty lists are skipped, which reads back the same because the parser leaves lists not given
    // empty.
    for (int k = 0; k < db::kTypeCount; ++k)
      if (!t.vendorMaterialNames[v][k].empty())
        out += "names  " + code(v) + " " + N(k) + " " + quoted(t.vendorMaterialNames[v][k]);
  }
  return out;
}

}  // namespace tools
