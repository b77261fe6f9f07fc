// The material list editor: screen layout, cursor keys, the whole-word name
// lookup, the tokens it appends, the list limit and how it leaves.
#include "materials/MaterialListEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "db/CodeFile.h"
#include "db/CodeTables.h"

namespace {

using testsupport::AppHarness;

constexpr int kHl = 3;  // default highlight colour
constexpr int kBg = 0;  // default background

std::string Token(int vendor, int type, int index, int mark) {
  return {static_cast<char>(vendor), static_cast<char>(type), static_cast<char>(index),
          static_cast<char>(mark)};
}

struct EditorFixture {
  AppHarness h;
  std::vector<std::string> vendorNames;
  bool returned = false;
  bool answer = false;  // what the editor returned; only read once it has returned

  EditorFixture() {
    db::LoadCodeTables(h.App().db.codes);
    const auto& names = h.App().db.codes.vendorNames;
    vendorNames.assign(names.begin(), names.end());
  }
  state::App& App() { return h.App(); }
  std::string& List() { return h.App().materials.materialCodeList; }
  std::string& Names() { return h.App().materials.materialListNames; }

  // Runs the editor; `returned` says whether it left by itself.
  void Run(const std::vector<std::string>& keys) {
    h.Keys(keys);
    answer = !answer;  // so that a stale value cannot pass for the answer
    returned = h.Run([&](state::App& app) {
      answer = materials::MaterialListEditor(app, vendorNames, static_cast<int>(vendorNames.size()));
    });
  }
  // Keys that move the cursor from vendor 0 to vendor v.
  static std::vector<std::string> To(int v) { return std::vector<std::string>(v, "Down"); }
  // Keys that add `name` for vendor v with F5 (which starts a SELECT list).
  static std::vector<std::string> Add(int v, const std::string& name) {
    std::vector<std::string> k = To(v);
    k.insert(k.end(), {"F5", "\"" + name + "\"", "Enter"});
    return k;
  }
  // The vendor the cursor bar stands on, found by its colours.
  int CursorVendor() {
    int found = -1;
    for (int v = 0; v < 19; ++v) {
      const int row = 5 + v % 10, col = v < 10 ? 2 : 22;
      const pc::Cell& c = h.Cell(row, col + 1);
      if (c.fg == kBg && c.bg == kHl) {
        if (found >= 0) return -2;  // two bars
        found = v;
      }
    }
    return found;
  }
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- screen ----------------------------------------------------------------

TEST(MaterialListEditor, DrawsVendorListPanelStatusAndHintsInTheHighlightColour) {
  EditorFixture f;
  f.Run({});
  EXPECT_FALSE(f.returned);
  // Vendor list box over rows 4-15, columns 1-42.
  EXPECT_EQ(f.h.Text(4, 1, 1), "\xDA");
  EXPECT_EQ(f.h.Text(4, 42, 1), "\xBF");
  EXPECT_EQ(f.h.Text(15, 1, 1), "\xC0");
  EXPECT_EQ(f.h.Text(15, 42, 1), "\xD9");
  EXPECT_EQ(f.h.Text(5, 2, 20), " Allegheny-Ludnum   ");
  EXPECT_EQ(f.h.Text(14, 2, 20), " Magnetic Metals    ");
  EXPECT_EQ(f.h.Text(5, 22, 20), " MicroMetals        ");
  EXPECT_EQ(f.h.Text(13, 22, 20), " Toshiba            ");
  EXPECT_EQ(f.h.Text(14, 22, 20), std::string(20, ' '));
  // The cursor starts on vendor 0, whose whole field is reversed.
  EXPECT_EQ(f.CursorVendor(), 0);
  EXPECT_EQ(f.h.Cell(5, 21).bg, kHl);
  EXPECT_EQ(f.h.Cell(6, 3).fg, kHl);
  EXPECT_EQ(f.h.Cell(6, 3).bg, kBg);
  EXPECT_EQ(f.h.Cell(4, 1).fg, kHl);
  // Vendor panel over rows 4-15, columns 43-80.
  EXPECT_EQ(f.h.Text(4, 43, 1), "\xDA");
  EXPECT_EQ(f.h.Text(15, 80, 1), "\xD9");
  EXPECT_EQ(f.h.Text(5, 44, 36), "\x0F" "Allegheny-Ludnum" + std::string(19, ' '));
  EXPECT_EQ(f.h.Text(6, 44, 36), std::string(36, ' '));  // this vendor has no names
  // Status line box over rows 21-23, columns 19-65.
  EXPECT_EQ(f.h.Text(21, 19, 1), "\xDA");
  EXPECT_EQ(f.h.Text(23, 65, 1), "\xD9");
  EXPECT_EQ(f.h.Text(22, 20, 15), "All Materials; ");
  EXPECT_EQ(f.h.Cell(22, 20).fg, kHl);
  EXPECT_EQ(f.h.Row(24), "Hints: F3-Create a SELECT list  F4-Create an EXCLUDE list; esc,F10" +
                             std::string(14, ' '));
  EXPECT_EQ(f.h.Cell(24, 1).fg, kHl);
}

TEST(MaterialListEditor, PanelCentresTypeNamesAndWrapsTheNameLists) {
  const struct {
    int vendor;
    std::vector<std::pair<int, std::string>> rows;  // panel rows from row 5, (column, text)
  } cases[] = {
      {2,
       {{44, "\x0F" "Arnolds"},
        {55, "Powdered-Iron"},  // 43 + 11.5, rounded
        {44, "55/SG FLAKE MH HA MP-34 MP-36 MR HP "},
        {44, "C MP-38 MP-39 GS-6 E MC-30 TH "},
        {54, "Moly-Permalloy"},
        // 37 characters with the trailing blank: broken at the blank before "550".
        {44, "14 26 60 125 147 160 173 200 300 "},
        {44, "550 "}}},
      {15,
       {{44, "\x0F" "TDK"},
        {55, "MnZn Ferrite"},
        {44, "H5A H5B H5B2 H5C2 H5D H5E HP3 HP4 "},
        {44, "HP5 H6A H6A3 H6B H6F H6H3 H6K H6Z "},
        {44, "H7A H7B H7C1 H7C2 H3T PC30 PC40 H1B "},  // a blank at exactly 36
        {44, "H1D HF60 "},
        {55, "NiZn Ferrite"},
        {44, "K5 K6A K7A K8 "}}},
      {1, {{44, "\x0F" "Allied Chemical"}, {57, "Met-Glass"}, {44, "2605SC 2605S "}}},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.Run(EditorFixture::To(c.vendor));
    int row = 5;
    for (const auto& [col, text] : c.rows) {
      EXPECT_EQ(f.h.Text(row, col, static_cast<int>(text.size())), text) << "vendor " << c.vendor << " row " << row;
      // Nothing of another line stands after the text, up to the border.
      const int end = col + static_cast<int>(text.size());
      EXPECT_EQ(f.h.Text(row, end, 80 - end), std::string(80 - end, ' ')) << "row " << row;
      ++row;
    }
    for (; row <= 14; ++row) EXPECT_EQ(f.h.Text(row, 44, 36), std::string(36, ' ')) << "row " << row;
  }
}

TEST(MaterialListEditor, ALongWordIsCutAtColumn36WhenNoBlankIsNearTheEnd) {
  const struct {
    std::string list;
    std::vector<std::string> lines;
  } cases[] = {
      // No blank at all.
      {std::string(40, 'X'), {std::string(36, 'X'), "XXXX"}},
      // Blanks only at 25 and 37: too far back and too far on.
      {std::string(24, 'A') + " " + std::string(11, 'B') + " CC",
       {std::string(24, 'A') + " " + std::string(11, 'B'), " CC"}},
      // A blank at 26 is still taken.
      {std::string(25, 'A') + " " + std::string(15, 'B'),
       {std::string(25, 'A') + " ", std::string(15, 'B')}},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.App().db.codes.vendorMaterialNames[0][3] = c.list;
    f.Run({});
    EXPECT_EQ(f.h.Text(6, 54, 14), "Moly-Permalloy");
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(f.h.Text(7 + static_cast<int>(i), 44, 36), c.lines[i] + std::string(36 - c.lines[i].size(), ' '))
          << c.list;
  }
}

// ---- long lists -------------------------------------------------------------

// The names "-1" to "-89" separated by single blanks, no trailing blank.
std::string EightyNineNames() {
  std::string names;
  for (int k = 1; k <= 89; ++k) {
    if (k > 1) names += ' ';
    names += '-';
    names += std::to_string(k);
  }
  return names;
}

// The editor on a fixture database whose codes.db gives MicroMetals (vendor
// 10) 89 powdered-iron names, read as start-up reads it.
struct LongListFixture : EditorFixture {
  LongListFixture() {
    db::CodeTables tables = App().db.codes;
    tables.vendorMaterialNames[10][2] = EightyNineNames();
    h.fx.contents.codeTables = tables;
    h.fx.Write();
    const std::string problem = db::LoadDatabaseCodeTables(App().db);
    EXPECT_EQ(problem, "");
  }
};

TEST(MaterialListEditor, ALongListShowsWhatFitsAndCountsTheRest) {
  LongListFixture f;
  f.Run(EditorFixture::To(10));
  const std::vector<std::string> rows = {
      "-1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 ", "-12 -13 -14 -15 -16 -17 -18 -19 -20 ",
      "-21 -22 -23 -24 -25 -26 -27 -28 -29 ", "-30 -31 -32 -33 -34 -35 -36 -37 -38 ",
      "-39 -40 -41 -42 -43 -44 -45 -46 -47 ", "-48 -49 -50 -51 -52 -53 -54 -55 -56 ",
      "-57 -58 -59 -60 -61 -62 -63 -64 -65 "};
  EXPECT_EQ(f.h.Text(6, 55, 13), "Powdered-Iron");
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(f.h.Text(7 + static_cast<int>(i), 44, 36), rows[i] + std::string(36 - rows[i].size(), ' '));
  // 65 names shown, 24 (-66 to -89) counted on the last row of the box.
  EXPECT_EQ(f.h.Text(14, 44, 36), "+ 24 more" + std::string(27, ' '));
  EXPECT_EQ(f.h.Text(15, 43, 1), "\xC0");  // the box itself is whole
  EXPECT_EQ(f.h.Text(15, 80, 1), "\xD9");
}

TEST(MaterialListEditor, EveryNameOfALongListCanBeTypedShownOrNot) {
  const struct {
    const char* typed;
    int index;
  } cases[] = {{"-1", 0}, {"-65", 64}, {"-66", 65}, {"-88", 87}, {"-89", 88}};
  for (const auto& c : cases) {
    LongListFixture f;
    f.Run(Join(EditorFixture::Add(10, c.typed), {"Enter"}));
    EXPECT_TRUE(f.returned) << c.typed;
    EXPECT_EQ(f.List(), Token(10, 2, c.index, 250)) << c.typed;
    EXPECT_EQ(f.Names(), c.typed);
    EXPECT_EQ(f.h.Buzzes(), 0) << c.typed;
  }
  LongListFixture f;
  f.Run(Join(EditorFixture::Add(10, "-90"), {"Enter"}));  // not a name: refused as ever
  EXPECT_EQ(f.List(), "");
  EXPECT_EQ(f.h.Buzzes(), 1);
}

TEST(MaterialListEditor, TheCountTakesTheListsBelowTheCutAndLeavesNoTypeNameAlone) {
  // Names of 8 characters: four to a row of 36.
  auto names = [](char letter, int count) {
    std::string list;
    for (int k = 0; k < count; ++k) list += std::string(1, letter) + "000000" + std::to_string(k % 10) + " ";
    return list;
  };
  const struct {
    const char* what;
    std::string mnzn, iron;   // vendor 0's lists of types 0 and 2
    int lastDrawnRow;         // the last row with names or a type name
    const char* count;        // row 14, or "" when everything fits
  } cases[] = {
      {"exactly the nine rows", names('A', 16), names('B', 12), 14, ""},
      {"cut after the first list", names('A', 28), names('B', 3), 13, "+ 3 more"},
      {"cut inside the second list", names('A', 8), names('B', 24), 13, "+ 8 more"},
      // The second type name would stand on row 13 with no name below it.
      {"a type name at the cut", names('A', 24), names('B', 12), 12, "+ 12 more"},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.App().db.codes.vendorMaterialNames[0][0] = c.mnzn;
    f.App().db.codes.vendorMaterialNames[0][2] = c.iron;
    f.Run({});
    EXPECT_NE(f.h.Text(c.lastDrawnRow, 44, 36), std::string(36, ' ')) << c.what;
    for (int row = c.lastDrawnRow + 1; row <= 13; ++row)
      EXPECT_EQ(f.h.Text(row, 44, 36), std::string(36, ' ')) << c.what << " row " << row;
    if (*c.count) {
      EXPECT_EQ(f.h.Text(14, 44, 36), c.count + std::string(36 - strlen(c.count), ' ')) << c.what;
    }
  }
}

// ---- cursor ----------------------------------------------------------------

TEST(MaterialListEditor, CursorKeysMoveTheBarAndThePanelFollows) {
  const struct {
    std::vector<std::string> keys;
    int vendor;
  } cases[] = {
      {{"Up"}, 18},
      {{"Up", "Down"}, 0},
      {{"Down", "Down", "Down"}, 3},
      {{"Down", "Down", "Down", "Down", "Down", "Home"}, 0},
      {{"Right"}, 10},
      {{"Right", "Right"}, 10},                   // 20 is above the count
      {{"Right", "Left"}, 0},
      {{"Left"}, 0},                              // nothing before vendor 0
      {Join(EditorFixture::To(8), {"Right"}), 18},
      {Join(EditorFixture::To(9), {"Right"}), 18},  // 19 is not above the count: to the last
      {Join(EditorFixture::To(5), {"Left"}), 5},
      {{"Up", "Left"}, 8},
      {{"T"}, 15},
      {{"T", "T"}, 16},
      {{"t", "t", "t"}, 17},                      // typed in lower case
      {{"T", "T", "T", "T", "T"}, 15},            // past Toshiba round to TDK
      {{"M"}, 8},
      {{"Up", "F"}, 3},                           // from the last vendor round to the first
      {{"Z"}, 0},
      {{"9"}, 0},
      {{"A"}, 1},                                 // the next one, not the cursor's own
      {{"Down", "A"}, 2},
      {{"Down", "Down", "A"}, 0},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.Run(c.keys);
    EXPECT_EQ(f.CursorVendor(), c.vendor) << testing::PrintToString(c.keys);
    EXPECT_EQ(f.h.Text(5, 45, static_cast<int>(f.vendorNames[c.vendor].size())), f.vendorNames[c.vendor]);
    EXPECT_EQ(f.h.Buzzes(), 0);
  }
}

// ---- the lookup ------------------------------------------------------------

TEST(MaterialListEditor, TypedNamesAreFoundAsWholeWordsAndGiveTheirToken) {
  const struct {
    int vendor;
    const char* typed;
    int type;
    int index;
    const char* name;
  } cases[] = {
      {10, "2", 2, 7, "2"},           // not the tail of "52" at word 5
      {10, "52", 2, 5, "52"},
      {10, "0", 2, 17, "0"},          // last word before the trailing blank
      {10, "12*", 2, 12, "12*"},
      {13, "35", 2, 28, "35"},        // last word, no trailing blank
      {17, "hbm", 0, 15, "HBM"},      // last word, no trailing blank, typed in lower case
      {17, "2500B", 0, 11, "2500B"},  // not "2500B2"
      {11, "3c8", 0, 3, "3C8"},
      {11, "4C4", 1, 0, "4C4"},
      {13, "p", 0, 6, "P"},           // also in the powdered-iron list: type 0 comes first
      {8, "14", 3, 0, "14"},
      {2, "C", 2, 8, "C"},
      {5, "K", 1, 1, "K"},
      {4, "-05", 0, 0, "-05"},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.Run(Join(EditorFixture::Add(c.vendor, c.typed), {"Enter"}));
    EXPECT_TRUE(f.returned) << c.typed;
    EXPECT_EQ(f.List(), Token(c.vendor, c.type, c.index, 250)) << c.typed;
    EXPECT_EQ(f.Names(), c.name);
    EXPECT_TRUE(f.answer);
    EXPECT_EQ(f.h.Buzzes(), 0) << c.typed;
    // The token names the typed material, read back the way the screens read it.
    EXPECT_EQ(f.App().db.codes.MaterialName(c.vendor, c.type, c.index), c.name);
  }
}

TEST(MaterialListEditor, NamesNotInTheVendorsListsBuzzAndAddNothing) {
  const struct {
    int vendor;
    const char* typed;
  } cases[] = {
      {11, "3C"},      // only the start of "3C8" and others
      {11, "C8"},      // only the end of "3C8"
      {10, "5"},       // inside "52"
      {10, "2 3"},     // two words
      {13, "3"},       // the end of "35" without a trailing blank
      {0, "A"},        // a vendor without names
      {14, "3C8"},     // another vendor's material
      {2, "MP"},
  };
  for (const auto& c : cases) {
    EditorFixture f;
    f.Run(Join(EditorFixture::Add(c.vendor, c.typed), {"Enter"}));
    EXPECT_TRUE(f.returned);
    EXPECT_EQ(f.List(), "") << c.typed;
    EXPECT_EQ(f.Names(), "");
    EXPECT_FALSE(f.answer) << c.typed;
    EXPECT_EQ(f.h.Buzzes(), 1) << c.typed;
  }
}

TEST(MaterialListEditor, EmptyInputLeavesTheListAloneWithoutABuzz) {
  EditorFixture f;
  f.Run({"F5", "Enter", "Enter"});
  EXPECT_TRUE(f.returned);
  EXPECT_EQ(f.List(), "");
  EXPECT_FALSE(f.answer);
  EXPECT_EQ(f.h.Buzzes(), 0);
}

// ---- the dialogue and the tokens -----------------------------------------

TEST(MaterialListEditor, AddDialogueAsksOverTheStatusLine) {
  EditorFixture f;
  f.Run({"F3", "\"3c\""});  // stops while the entry waits for more
  EXPECT_EQ(f.h.Text(21, 22, 1), "\xDA");
  EXPECT_EQ(f.h.Text(23, 63, 1), "\xD9");
  EXPECT_EQ(f.h.Text(22, 23, 7), "Add: 3c");
  EXPECT_TRUE(f.App().machine.text.CursorVisible());

  EditorFixture g;
  g.Run({"F4"});
  EXPECT_EQ(g.h.Text(22, 23, 6), "Drop: ");
}

TEST(MaterialListEditor, AdditionsAppendTokensAndCommaSeparatedNames) {
  EditorFixture f;
  f.Run(Join(Join(EditorFixture::To(11), {"F3", "\"3c8\"", "Enter", "F5", "\"3e5\"", "Enter", "Down", "Down"}),
             {"F5", "\"h5a\"", "Enter"}));
  EXPECT_FALSE(f.returned);
  // "H5A" is TDK's, not SEI's: refused.
  EXPECT_EQ(f.List(), Token(11, 0, 3, 250) + Token(11, 0, 6, 250));
  EXPECT_EQ(f.h.Buzzes(), 1);
  EXPECT_EQ(f.Names(), "3C8,3E5");
  EXPECT_EQ(f.h.Text(22, 20, 15), "Select;3C8,3E5 ");
  EXPECT_EQ(f.h.Text(24, 1, 43), "Hints: F9-reset  F5-Add material to list; e");

  EditorFixture g;
  g.Run(Join(EditorFixture::To(15), {"F4", "\"h5a\"", "Enter", "F5", "\"k8\"", "Enter", "Enter"}));
  EXPECT_EQ(g.List(), Token(15, 0, 0, 251) + Token(15, 1, 3, 251));
  EXPECT_EQ(g.Names(), "H5A,K8");
  EXPECT_TRUE(g.answer);
}

TEST(MaterialListEditor, ThirtyOneMaterialsFitAndTheThirtySecondIsRefused) {
  EditorFixture f;
  std::vector<std::string> keys = EditorFixture::To(11);
  for (int i = 0; i < 31; ++i) keys.insert(keys.end(), {"F5", "\"3c8\"", "Enter"});
  keys.push_back("F5");
  f.Run(keys);  // stops in the refusal box
  EXPECT_EQ(f.List().size(), 124u);
  for (size_t i = 0; i < f.List().size(); i += 4) EXPECT_EQ(f.List().substr(i, 4), Token(11, 0, 3, 250));
  EXPECT_EQ(f.h.Text(16, 25, 1), "\xDA");
  EXPECT_EQ(f.h.Text(18, 58, 1), "\xD9");
  EXPECT_EQ(f.h.Text(17, 26, 30), "Test limit exceeded: hit Enter");
  EXPECT_EQ(f.h.Buzzes(), 1);
  // The status line shows as much of the names as fits in 44 columns.
  std::string status = "Select;" + f.Names();
  EXPECT_EQ(f.h.Text(22, 20, 44), status.substr(0, 44));
  EXPECT_EQ(f.h.Text(22, 64, 2), " \xB3");

  // Any key closes the box without opening an entry; the list stays.
  EditorFixture g;
  g.List() = std::string(31 * 4, '\0');
  for (size_t i = 0; i < g.List().size(); i += 4) g.List().replace(i, 4, Token(11, 0, 3, 250));
  g.Run({"F5", "x", "Enter"});
  EXPECT_TRUE(g.returned);
  EXPECT_EQ(g.List().size(), 124u);
  EXPECT_EQ(g.h.Buzzes(), 1);
}

TEST(MaterialListEditor, AListOfExactly120BytesStillTakesOneMore) {
  EditorFixture f;
  for (int i = 0; i < 30; ++i) f.List() += Token(3, 1, i % 7, 251);
  f.Run(Join(EditorFixture::To(3), {"F5", "\"43\"", "Enter", "Enter"}));
  EXPECT_EQ(f.List().size(), 124u);
  EXPECT_EQ(f.List().substr(120), Token(3, 1, 0, 251));  // an EXCLUDE list stays one
  EXPECT_EQ(f.h.Buzzes(), 0);
}

// ---- modes -----------------------------------------------------------------

TEST(MaterialListEditor, AnExistingListKeepsItsModeAndRefusesF3AndF4) {
  const struct {
    int mark;
    const char* mode;
    const char* prompt;
  } cases[] = {{251, "Exclude;3C8", "Drop: "}, {250, "Select;3C8 ", "Add: "}};
  for (const auto& c : cases) {
    EditorFixture f;
    f.List() = Token(11, 0, 3, c.mark);
    f.Names() = "3C8";
    f.Run({"F3", "F4"});
    EXPECT_EQ(f.h.Buzzes(), 2);
    EXPECT_EQ(f.List(), Token(11, 0, 3, c.mark));
    EXPECT_EQ(f.h.Text(22, 20, 11), c.mode);
    EXPECT_EQ(f.h.Row(24), "Hints: F9-reset  F5-Add material to list; esc,F10" + std::string(31, ' '));

    EditorFixture g;
    g.List() = Token(11, 0, 3, c.mark);
    g.Run({"F5"});
    const std::string prompt = c.prompt;
    EXPECT_EQ(g.h.Text(22, 23, static_cast<int>(prompt.size())), prompt);
  }
}

TEST(MaterialListEditor, F9EmptiesTheListAndStartsOver) {
  EditorFixture f;
  f.List() = Token(11, 0, 3, 250);
  f.Names() = "3C8";
  f.Run({"Down", "Down", "F9"});
  EXPECT_EQ(f.List(), "");
  EXPECT_EQ(f.Names(), "");
  EXPECT_EQ(f.CursorVendor(), 0);
  EXPECT_EQ(f.h.Text(22, 20, 15), "All Materials; ");
  EXPECT_EQ(f.h.Text(24, 1, 30), "Hints: F3-Create a SELECT list");

  // The mode can be chosen again: F4 now starts an EXCLUDE list.
  EditorFixture g;
  g.List() = Token(11, 0, 3, 250);
  g.Run(Join({"F9"}, Join(EditorFixture::To(11), {"F4", "\"3b7\"", "Enter", "F10"})));
  EXPECT_TRUE(g.returned);
  EXPECT_EQ(g.List(), Token(11, 0, 0, 251));
  EXPECT_EQ(g.h.Buzzes(), 0);
}

TEST(MaterialListEditor, NamesOfAnEmptiedListAreForgottenOnEntry) {
  EditorFixture f;
  f.Names() = "3C8,3E5";
  f.Run({"Enter"});
  EXPECT_EQ(f.Names(), "");
}

// ---- leaving ---------------------------------------------------------------

TEST(MaterialListEditor, EscapeAfterThreeAdditionsEmptiesTheListAndAnswersNoChange) {
  EditorFixture f;
  f.Run(Join(EditorFixture::To(11),
             {"F3", "\"3c8\"", "Enter", "F5", "\"3e5\"", "Enter", "F5", "\"3b9\"", "Enter", "Esc"}));
  EXPECT_TRUE(f.returned);
  EXPECT_EQ(f.List(), "");
  EXPECT_EQ(f.Names(), "");
  EXPECT_FALSE(f.answer);
}

TEST(MaterialListEditor, EnterAndF10LeaveTheListAsItIsAndAnswerWhetherSomethingWasAdded) {
  for (const char* leave : {"Enter", "F10"}) {
    EditorFixture f;
    f.List() = Token(11, 0, 3, 250);
    f.Run({"Down", leave});
    EXPECT_TRUE(f.returned);
    EXPECT_EQ(f.List(), Token(11, 0, 3, 250));
    EXPECT_FALSE(f.answer) << leave;  // the list was there before this visit

    EditorFixture g;
    g.Run({"F5", "\"x\"", "Enter", leave});  // a refused name changes nothing
    EXPECT_FALSE(g.answer) << leave;

    EditorFixture k;
    k.Run(Join(EditorFixture::Add(11, "3c8"), {leave}));
    EXPECT_TRUE(k.answer) << leave;
  }
}

TEST(MaterialListEditor, OtherKeysAreIgnored) {
  EditorFixture f;
  f.Run({"F1", "F2", "PgDn", "End", "Space", "-", "Enter"});
  EXPECT_TRUE(f.returned);
  EXPECT_EQ(f.h.Buzzes(), 0);
  EXPECT_EQ(f.List(), "");
}

}  // namespace
