// The built-in code tables and the word picker for material names.
//
// The tables are constant data of the program. Each vendor's material names
// are kept per material type as one list of names separated by single
// blanks; most lists end with a blank, two do not, and that difference is
// visible: a name index past the end of a list gives an empty name for the
// former and the last name for the latter (see NthWord).
#include "db/CodeTables.h"

namespace db {

namespace {

constexpr const char* kFormNames[kFormCount] = {
    "Bobbin", "CC/UU", "CI/UI", "CUP", "DS",  "EC", "EE",      "EK", "EI",
    "EP",     "FR",    "ETD",   "FF",  "LL",  "PM", "POT",     "PQ", "Q",
    "RM",     "RS",    "Torroid", "X", "FQK", "Misc", "Pot-Half"};

constexpr const char* kTypeNames[kTypeCount] = {
    "MnZn Ferrite", "NiZn Ferrite", "Powdered-Iron", "Moly-Permalloy",
    "Met-Glass",    "Steel",        "Tape-Wound"};

constexpr const char* kVendorNames[kVendorCount] = {
    "Allegheny-Ludnum", "Allied Chemical", "Arnolds",        "Fair-Rite",   "Ferrite Intl",
    "Ferronics",        "Hitachi Metals",  "Krystinel",      "Magnetics",   "Magnetic Metals",
    "MicroMetals",      "Phillips",        "Pyro-Ferric",    "SEI",         "Siemens",
    "TDK",              "Thomson CFS",     "Tokin",          "Toshiba"};

// Material-name lists by (vendor, type); every pair not listed is empty.
struct NameList {
  int vendor;
  int type;
  const char* names;
};

constexpr NameList kMaterialNameLists[] = {
    {1, 4, "2605SC 2605S "},
    {2, 2, "55/SG FLAKE MH HA MP-34 MP-36 MR HP C MP-38 MP-39 GS-6 E MC-30 TH "},
    {2, 3, "14 26 60 125 147 160 173 200 300 550 "},
    {3, 0, "83 33 77 73 75 "},
    {3, 1, "43 61 63 64 65 67 68 "},
    {4, 0, "-05 -10 -15 "},
    {5, 0, "B B2 F "},
    {5, 1, "J K P "},
    {6, 0, "SB-7C SB-9C GP-7 GQ-5C GP-9 GP-11 "},
    {6, 1, "SV-1AC QM-201 KP-2S QM-051 SM-30C T-314 DL-2 DL-3 "},
    {7, 0, "KE1 KI1 KL1 KN1 KB5 KB2 KB4 KB3 K72 K82 KT6 KS6 KT7 KTA "},
    {7, 1, "K31 K21 K01 KU1 KD1 KA1 K52 KF1 "},
    {7, 2, "KPE KPT KPS KPJ KPW KP1 KPC KPG KPH KP3 KP4 KP5 KP6 KP7 "},
    {8, 0, "A C D G F P J W V H "},
    {8, 3, "14 26 60 125 147 160 173 200 300 550 "},
    {8, 4, "2605SC 2605S "},
    {10, 2, "8 18 26 33 40 52 1 2 3 6 7 10 12* 15 17 22* 28 0 "},
    {11, 0, "3B7 3B9 3C6A 3C8 3D3 3E2A 3E5 3C85 3F3 "},
    {11, 1, "4C4 "},
    {13, 0, "T6 T4 T3 Q5 Q7 Q3 P L2 S1 "},
    {13, 1, "K4 K6 K10 K7 K8 "},
    {13, 2, "T V W N Y Z S U P M VH WH NH YH ZH SH UH PH MH 21 11 16 15 17 33 37 32 36 35"},
    {14, 0, "K1 M33 N48 N26 N30 T35 T38 N47 N27 N67 N41 U60 U17 K12 N22 "},
    {15, 0, "H5A H5B H5B2 H5C2 H5D H5E HP3 HP4 HP5 H6A H6A3 H6B H6F H6H3 H6K H6Z H7A H7B "
            "H7C1 H7C2 H3T PC30 PC40 H1B H1D HF60 "},
    {15, 1, "K5 K6A K7A K8 "},
    {16, 0, "T4 T4A T6 T6A T8 T10 T14 T13 T22 T31 B10 B30 B50 B51 B52 "},
    {16, 1, "H10 H20 H30 H32 H50 H52 H60 H62 "},
    {17, 0, "801F 1801F 2001F 2002F 2101F 2300F 1000SFP 4000H 6000H 7000H 12001H 2500B "
            "3100B 5000B 2500B2 HBM"},
    {17, 1, "10L 20L 40L 50L 100L 150L 250L 400L 601L 700L 1400L 2000L "},
};

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

const char* ListFor(int vendor, int type) {
  for (const NameList& l : kMaterialNameLists)
    if (l.vendor == vendor && l.type == type) return l.names;
  return "";
}

}  // namespace

void LoadCodeTables(CodeTables& tables) {
  for (int i = 0; i < kFormCount; ++i) tables.formNames[i] = kFormNames[i];
  for (int i = 0; i < kTypeCount; ++i) tables.typeNames[i] = kTypeNames[i];
  for (int v = 0; v < kVendorCount; ++v) {
    tables.vendorNames[v] = kVendorNames[v];
    for (int t = 0; t < kTypeCount; ++t) tables.vendorMaterialNames[v][t] = ListFor(v, t);
  }
}

const std::string& CodeTables::FormName(int code) const {
  return code >= 0 && code < kFormCount ? formNames[code] : Empty();
}

const std::string& CodeTables::TypeName(int code) const {
  return code >= 0 && code < kTypeCount ? typeNames[code] : Empty();
}

const std::string& CodeTables::VendorName(int code) const {
  return code >= 0 && code < kVendorCount ? vendorNames[code] : Empty();
}

const std::string& CodeTables::MaterialNames(int vendor, int type) const {
  if (vendor < 0 || vendor >= kVendorCount || type < 0 || type >= kTypeCount) return Empty();
  return vendorMaterialNames[vendor][type];
}

std::string CodeTables::MaterialName(int vendor, int type, int nameIndex) const {
  return NthWord(nameIndex, MaterialNames(vendor, type));
}

// Walks the list one blank at a time. The answer is the text before the
// k-th blank, or, once no blank is left, whatever remains. A negative k never
// reaches 0, so it behaves like a k past the last word.
std::string NthWord(int k, std::string_view list) {
  long long remaining = k;
  for (;;) {
    const size_t blank = list.find(' ');
    if (blank == std::string_view::npos) return std::string(list);
    if (remaining == 0) return std::string(list.substr(0, blank));
    list.remove_prefix(blank + 1);
    if (remaining > 0) --remaining;
  }
}

namespace {

bool SameFolded(std::string_view word, std::string_view name, unsigned char (*fold)(unsigned char)) {
  if (!fold) return word == name;
  if (word.size() != name.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (fold(static_cast<unsigned char>(word[i])) != static_cast<unsigned char>(name[i])) return false;
  return true;
}

}  // namespace

std::optional<int> WordNumber(std::string_view list, std::string_view name) {
  return WordNumber(list, name, nullptr);
}

// A list without a trailing blank has its last word counted like any other.
std::optional<int> WordNumber(std::string_view list, std::string_view name,
                              unsigned char (*fold)(unsigned char)) {
  if (name.empty()) return std::nullopt;
  int k = 0;
  for (;;) {
    const size_t blank = list.find(' ');
    const std::string_view word = list.substr(0, blank);
    if (SameFolded(word, name, fold)) return k;
    if (blank == std::string_view::npos) return std::nullopt;
    list.remove_prefix(blank + 1);
    ++k;
  }
}

}  // namespace db
