// The checks of codes.db's tables (CodesCheck.h).
#include "tools/CodesCheck.h"

#include <map>
#include <string_view>

#include "tools/SourceText.h"

namespace tools {

namespace {

std::string N(long long v) { return std::to_string(v); }

// The name as the list editor compares it with what is typed: letters
// upper-cased (the screens also fold a few accented letters of the code page;
// names that differ only in those are not told apart here).
std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string VendorText(const db::CodeTables& t, int v) {
  return "vendor " + N(v) + (t.vendorNames[v].empty() ? "" : " (" + t.vendorNames[v] + ")");
}

std::string TypeText(const db::CodeTables& t, int type) {
  return "type " + N(type) + (t.typeNames[type].empty() ? "" : " (" + t.typeNames[type] + ")");
}

std::string ListText(const db::CodeTables& t, int v, int type) {
  return "the material names of " + VendorText(t, v) + ", " + TypeText(t, type);
}

// A form, type or vendor name: no control character; not empty when used.
void CheckName(std::vector<std::string>& out, const std::string& what, const std::string& name,
               const CodeUse& use) {
  for (unsigned char c : name)
    if (IsControlByte(c)) {
      out.push_back("codes.db: " + what + " holds the control character " + N(c));
      break;
    }
  if (name.empty() && use.count > 0)
    out.push_back("codes.db: " + what + " is empty, but " + N(use.count) + " record" +
                  (use.count > 1 ? "s use" : " uses") + " it (the first: " + use.first + ")");
}

// The words of one list, as the screens split it; problems of its form.
std::vector<std::string_view> ListWords(std::vector<std::string>& out, const std::string& where,
                                        std::string_view list) {
  std::vector<std::string_view> words;
  bool emptyReported = false;
  size_t start = 0;
  for (;;) {
    const size_t blank = list.find(' ', start);
    const std::string_view word = list.substr(start, blank == std::string_view::npos ? blank : blank - start);
    const bool last = blank == std::string_view::npos;
    if (word.empty() && !(last && start > 0)) {
      // Only a list's trailing blank may leave an empty word behind it.
      if (!emptyReported)
        out.push_back("codes.db: " + where + " hold an empty name (name " + N(words.size()) +
                      "): names are separated by single blanks");
      emptyReported = true;
    }
    if (!word.empty()) {
      for (unsigned char c : word)
        if (IsControlByte(c)) {
          out.push_back("codes.db: " + where + ": name " + N(words.size()) + " holds the control character " + N(c));
          break;
        }
      if (word.size() > kMaxTypedName)
        out.push_back("codes.db: " + where + ": name " + N(words.size()) + " is " + N(word.size()) +
                      " characters long; the list editor takes names of at most " + N(kMaxTypedName));
    }
    if (!(word.empty() && last)) words.push_back(word);
    if (last) break;
    start = blank + 1;
  }
  if (words.size() > static_cast<size_t>(kMaxListNames))
    out.push_back("codes.db: " + where + " hold " + N(words.size()) + " names; a list holds at most " +
                  N(kMaxListNames));
  return words;
}

// Every name of vendor v once, across its seven lists.
void CheckVendorLists(std::vector<std::string>& out, const db::CodeTables& t, int v) {
  std::map<std::string, int> seenIn;  // folded name -> the type it was first seen in
  for (int type = 0; type < db::kTypeCount; ++type) {
    const std::string& list = t.vendorMaterialNames[v][type];
    if (list.empty()) continue;
    for (std::string_view word : ListWords(out, ListText(t, v, type), list)) {
      if (word.empty()) continue;
      const auto [it, fresh] = seenIn.emplace(Folded(word), type);
      if (fresh) continue;
      out.push_back("codes.db: " + VendorText(t, v) + ": the name " + std::string(word) + " stands in " +
                    TypeText(t, it->second) + (it->second == type ? " twice" : " and in " + TypeText(t, type)) +
                    "; typed, only the first is found");
    }
  }
}

}  // namespace

std::vector<std::string> CheckCodeTables(const db::CodeTables& tables, const CodeUses& uses) {
  std::vector<std::string> out;
  for (int i = 0; i < db::kFormCount; ++i) CheckName(out, "form name " + N(i), tables.formNames[i], uses.forms[i]);
  for (int i = 0; i < db::kTypeCount; ++i) CheckName(out, "type name " + N(i), tables.typeNames[i], uses.types[i]);
  for (int v = 0; v < db::kVendorCount; ++v) {
    CheckName(out, "vendor name " + N(v), tables.vendorNames[v], uses.vendors[v]);
    CheckVendorLists(out, tables, v);
  }
  return out;
}

}  // namespace tools
