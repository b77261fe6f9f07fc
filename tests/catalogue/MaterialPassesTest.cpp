// The material passes read each record's fields where they lie in one read
// batch (db::MaterialBytes), and the notes from one copy of material.db3.
// These tests hold every pass to the answer of the record decoded whole into
// the material buffer, one at a time, with each note read by
// db::ReadMaterialNotes: on views in record order and out of it, with dropped
// positions, and with material.db3 cut short or missing.
#include "catalogue/MaterialPasses.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "db/ByteFile.h"
#include "db/Database.h"
#include "support/FixtureDb.h"
#include "text/Text.h"

namespace {

using catalogue::MaterialValue;
using catalogue::Range;
using catalogue::ViewList;
using testsupport::MaterialBuilder;

// The material is encoded to bytes and read back through the view, field by field, so an offset,
// width or sign in MaterialBytes that disagrees with the encoder fails here.
TEST(MaterialBytes, ReadsEveryFieldTheDecoderReads) {
  db::MaterialRecord m;
  m.vendorCode = 17;
  m.typeCode = 5;
  m.nameIndex = 201;
  // The order of this array is the index that view.single(i) takes below, so a field moved here
  // must move there too.
  const std::array<float*, 14> singles = {
      &m.initialPermeability, &m.initialPermeabilityFreq, &m.maximumPermeability, &m.saturationFluxDensity,
      &m.saturationFieldStrength, &m.coerciveForce, &m.residualFluxDensity, &m.frequencyMin,
      &m.frequencyMax, &m.relativeLossFactor, &m.lossFactorFreq, &m.disaccommodationFactor,
      &m.volumeResistivity, &m.specificGravity};
  // Each field gets its own value, so two swapped fields can't pass: 1.5 at i = 0, 1001.75 at 1,
  // 13004.75 at 13. Quarters of this size are exact in a float, which is why plain EXPECT_EQ will
  // do.
  for (size_t i = 0; i < singles.size(); ++i) *singles[i] = 1.5f + static_cast<float>(i) * 1000.25f;
  m.lossFactorTemp = 25;
  // A negative value shows that the field is read back with its sign.
  m.curieTemperature = -273;
  m.notesOffset = 12345;
  // The view reads these bytes through a pointer, so they stand in a named local that lives to the
  // end of the test.
  const auto bytes = db::EncodeMaterial(m);
  const db::MaterialBytes view{bytes.data()};
  EXPECT_EQ(view.vendorCode(), 17);
  EXPECT_EQ(view.typeCode(), 5);
  EXPECT_EQ(view.nameIndex(), 201);
  for (size_t i = 0; i < singles.size(); ++i) EXPECT_EQ(view.single(static_cast<int>(i)), *singles[i]) << i;
  EXPECT_EQ(view.curieTemperature(), -273);
  EXPECT_EQ(view.notesOffset(), 12345);
}

// Twelve materials of three vendors and two types, every value spread so that
// each range below splits them, notes in mixed case (and CP437 letters), an
// empty note and materials with none.
void AddMaterials(testsupport::FixtureDb& fx) {
  // A nullptr means Notes is never called for that material, while "" stores an empty note;
  // NotesCase tells the two apart. The literal "\x81" "ber" is split because b and e are hex
  // digits and would otherwise be taken into the escape.
  const std::array<const char*, 12> notes = {"Power ferrite", "", "ferrite for filters", nullptr,
                                             "iron powder \x84\x94", "FERRITE, low loss", nullptr, "mhz range",
                                             "\x81" "ber ferrite", "x", nullptr, "high Bsat ferrite"};
  for (int i = 0; i < 12; ++i) {
    const float f = static_cast<float>(i);
    // Vendors run 15, 11, 10, types 0, 1 and name indexes 0 to 4. The cycles repeat together only
    // after 30 materials, so each of the twelve has its own combination.
    MaterialBuilder b(i % 3 == 0 ? 15 : (i % 3 == 1 ? 11 : 10), i % 2, i % 5);
    // Several steps land exactly on the limits used in Cases(), which tests that both ends are
    // inclusive: initial permeability is 900 at i = 2, the range's lower limit, and Curie
    // temperature is 150 at i = 2 and 300 at i = 8.
    b.Mu(100 + 400 * f, 1e4f).MuMax(1000 + 900 * f).Bsat(2000 + 500 * f, 10).Br(100 + 300 * f).Hc(0.05f * f);
    b.LossFactor(1 + 3 * f).Df(0.5f * f).Curie(100 + 25 * i).Frequency(1e3f * (1 + f), 1e5f * (12 - f));
    if (notes[static_cast<size_t>(i)] != nullptr) b.Notes(notes[static_cast<size_t>(i)]);
    fx.AddMaterial(b);
  }
  fx.Write();
}

// The answer of the pass as the materials were read before: each record
// decoded whole into the buffer, then tested.
using RecordTest = std::function<bool(db::Database&, const db::MaterialRecord&)>;
// The view is taken by value, so the caller's start list stays whole for the pass under test.
// ReadMaterial fills db.material on the way, and what it holds afterwards is the buffer the pass
// is expected to leave.
ViewList Reference(db::Database& db, ViewList view, const RecordTest& keep) {
  view.Narrow([&](int record) {
    db::ReadMaterial(db, record);
    return keep(db, db.material);
  });
  return view;
}

// Both sides are upper-cased, so the match ignores case. Empty typed text is found at place 0 of
// any string and so always matches.
bool Upper(const std::string& text, const std::string& typed) {
  return text::UpperCase(text).find(text::UpperCase(typed)) != std::string::npos;
}

// Covers the values that are one field tested against one range. The frequency range needs two
// fields, so its case has its own test and never comes here. The whole-number Curie temperature
// becomes a float to be compared with the float limits.
float ValueOf(const db::MaterialRecord& m, MaterialValue v) {
  switch (v) {
    case MaterialValue::kInitialPermeability: return m.initialPermeability;
    case MaterialValue::kMaximumPermeability: return m.maximumPermeability;
    case MaterialValue::kSaturationFluxDensity: return m.saturationFluxDensity;
    case MaterialValue::kResidualFluxDensity: return m.residualFluxDensity;
    case MaterialValue::kCoerciveForce: return m.coerciveForce;
    case MaterialValue::kLossFactor: return m.relativeLossFactor;
    case MaterialValue::kDisaccommodationFactor: return m.disaccommodationFactor;
    case MaterialValue::kCurieTemperature: return static_cast<float>(m.curieTemperature);
    default: return 0;
  }
}

// One pass and the rule it must agree with: `pass` narrows a whole view in place, `keep` answers
// for a single decoded record.
struct PassCase {
  std::string name;
  std::function<void(db::Database&, ViewList&)> pass;
  RecordTest keep;
};

// The lambdas are kept in the PassCase after this function returns, so they capture the value and
// the range by copy; a reference to a parameter would dangle.
PassCase RangeCase(const std::string& name, MaterialValue v, Range r) {
  return {name, [=](db::Database& db, ViewList& view) { catalogue::MaterialRangePass(db, view, v, r); },
          [=](db::Database&, const db::MaterialRecord& m) {
            const float x = ValueOf(m, v);
            return r.min <= x && x <= r.max;
          }};
}

PassCase NotesCase(const std::string& typed) {
  return {"notes " + typed, [=](db::Database& db, ViewList& view) { catalogue::MaterialNotesPass(db, view, typed); },
          [=](db::Database& db, const db::MaterialRecord& m) {
            // A negative offset means no note, so such a material is dropped even when the typed
            // text is empty. Offset 0 is a valid place in the file, and a record of zeros
            // therefore goes on to the read below.
            if (m.notesOffset < 0) return false;
            db::ByteFile notes;
            notes.Open(db::DataPath(db, db::kMaterial3));
            return Upper(db::ReadMaterialNotes(notes, m.notesOffset), typed);
          }};
}

std::vector<PassCase> Cases() {
  // The length 3 is needed because the codes contain zero bytes: without it the string would end
  // after \x0F. Each token is three code bytes and a mark, four in all. These two fit the
  // materials at i = 0 (15, 0, 0) and i = 1 (11, 1, 1).
  const std::string list = std::string("\x0F\x00\x00", 3) + catalogue::kSelectMark + std::string("\x0B\x01\x01", 3) +
                           catalogue::kSelectMark;
  std::string excludes = list;
  // The marks stand at places 3 and 7, the fourth byte of each token; the codes between them stay
  // as they are.
  for (size_t at = 3; at < excludes.size(); at += 4) excludes[at] = catalogue::kExcludeMark;
  auto tokenIn = [](const std::string& l, char mark) {
    return [=](db::Database&, const db::MaterialRecord& m) { return catalogue::TokenOccurs(l, catalogue::MaterialToken(m, mark)); };
  };
  // The frequency case must hold at both ends: the minimum admits i = 1 and up, the maximum only i
  // = 3 and up, so i = 3 to 11 remain. The vendor and type strings carry one code per byte,
  // "\x0F\x0A" being vendors 15 and 10. An empty name keeps every material, whereas an empty note
  // text still drops those without a note.
  std::vector<PassCase> cases = {
      RangeCase("initial permeability", MaterialValue::kInitialPermeability, {900, 3000}),
      RangeCase("maximum permeability", MaterialValue::kMaximumPermeability, {2800, 7300}),
      RangeCase("saturation", MaterialValue::kSaturationFluxDensity, {3000, 5000}),
      RangeCase("residual", MaterialValue::kResidualFluxDensity, {400, 1900}),
      RangeCase("coercive force", MaterialValue::kCoerciveForce, {0.1f, 0.35f}),
      RangeCase("loss factor", MaterialValue::kLossFactor, {4, 22}),
      RangeCase("disaccommodation", MaterialValue::kDisaccommodationFactor, {1, 3}),
      RangeCase("curie", MaterialValue::kCurieTemperature, {150, 300}),
      {"frequency range",
       [](db::Database& db, ViewList& v) { catalogue::MaterialRangePass(db, v, MaterialValue::kFrequencyRange, {2e3f, 9e5f}); },
       [](db::Database&, const db::MaterialRecord& m) { return m.frequencyMin >= 2e3f && m.frequencyMax <= 9e5f; }},
      {"name 3", [](db::Database& db, ViewList& v) { catalogue::MaterialNamePass(db, v, "3"); },
       [](db::Database& db, const db::MaterialRecord& m) { return Upper(db::MaterialDisplayName(db, m), "3"); }},
      {"name empty", [](db::Database& db, ViewList& v) { catalogue::MaterialNamePass(db, v, ""); },
       [](db::Database&, const db::MaterialRecord&) { return true; }},
      {"vendors", [](db::Database& db, ViewList& v) { catalogue::MaterialVendorPass(db, v, "\x0F\x0A"); },
       [](db::Database&, const db::MaterialRecord& m) { return m.vendorCode == 15 || m.vendorCode == 10; }},
      {"type", [](db::Database& db, ViewList& v) { catalogue::MaterialTypePass(db, v, "\x01"); },
       [](db::Database&, const db::MaterialRecord& m) { return m.typeCode == 1; }},
      {"select list", [=](db::Database& db, ViewList& v) { catalogue::MaterialCodeListPass(db, v, list); },
       tokenIn(list, catalogue::kSelectMark)},
      {"exclude list", [=](db::Database& db, ViewList& v) { catalogue::MaterialCodeListPass(db, v, excludes); },
       [=](db::Database& db, const db::MaterialRecord& m) { return !tokenIn(excludes, catalogue::kExcludeMark)(db, m); }},
      {"tokens", [=](db::Database& db, ViewList& v) { catalogue::MaterialTokenPass(db, v, list); },
       tokenIn(list, catalogue::kSelectMark)},
      NotesCase("ferrite"),
      NotesCase("\x9A"),  // the upper-case of the CP437 u umlaut
      NotesCase(""),
  };
  return cases;
}

// The views each case runs on: record order, and out of it with dropped
// positions and one record past the file (which reads as zeros).
std::vector<ViewList> Views() {
  ViewList all;
  all.Reset(12);
  // A 0 is a dropped position. Records 8 and 10 are absent, so a pass that walked the file instead
  // of the view would show up. Record 13 stands last, so the buffer comparison also covers a
  // record past the end of the file.
  return {all, ViewList::FromEntries({7, 0, 3, 12, 1, 0, 9, 2, 11, 5, 0, 4, 6, 13})};
}

void ExpectEveryPassAsTheWholeRecordTestAnswers(db::Database& db, const std::string& where) {
  for (const PassCase& c : Cases()) {
    for (const ViewList& start : Views()) {
      const ViewList expected = Reference(db, start, c.keep);
      // This copy must be taken before the buffer is cleared. The clearing then makes the pass
      // fill the buffer itself; otherwise the record left by Reference would satisfy the last
      // check whatever the pass did.
      const db::MaterialRecord expectedBuffer = db.material;
      db.material = db::MaterialRecord{};
      // Passes narrow the view they are given, so each works on its own copy.
      ViewList got = start;
      c.pass(db, got);
      EXPECT_EQ(got, expected) << c.name << " " << where << " over " << start.Size() << " positions";
      EXPECT_EQ(db.material, expectedBuffer) << c.name << " " << where << ": the buffer holds the last material tested";
    }
  }
}

TEST(MaterialPasses, AnswerAsTheWholeRecordReadOneAtATimeDoes) {
  testsupport::FixtureDb fx;
  AddMaterials(fx);
  db::Database db;
  fx.Open(db);
  ExpectEveryPassAsTheWholeRecordTestAnswers(db, "");
}

TEST(MaterialPasses, NotesCutByTheEndOfTheirFileOrMissingReadAsTheReaderReadsThem) {
  testsupport::FixtureDb fx;
  AddMaterials(fx);
  // The full size is taken before the first cut, since the cuts are measured from it.
  const uint64_t size = fx.ReadRaw(db::kMaterial3).size();
  // The cuts are applied to the same file one after another, so they go from longest to shortest.
  // The braces around 20 and 0 give all four the same type, which the list needs.
  for (const uint64_t cut : {size - 3, size - 12, uint64_t{20}, uint64_t{0}}) {
    fx.Truncate(db::kMaterial3, cut);
    // A new database is opened after each cut, so nothing read from the longer file carries over.
    db::Database db;
    fx.Open(db);
    ExpectEveryPassAsTheWholeRecordTestAnswers(db, "material.db3 cut to " + std::to_string(cut));
  }
  // A missing file is a different case from the one cut to 0 bytes, which can still be opened.
  fx.Remove(db::kMaterial3);
  db::Database db;
  fx.Open(db);
  ExpectEveryPassAsTheWholeRecordTestAnswers(db, "without material.db3");
}

// A pass that tests nothing (nothing selected) leaves the buffer alone.
TEST(MaterialPasses, APassOverNoSelectedMaterialLeavesTheBufferAlone) {
  testsupport::FixtureDb fx;
  AddMaterials(fx);
  db::Database db;
  fx.Open(db);
  // The buffer is filled with a real material first, so that a pass which cleared it or read into
  // it would be noticed.
  db::ReadMaterial(db, 5);
  const db::MaterialRecord held = db.material;
  // The list has three positions, all dropped. It can't be narrowed further, so one list serves
  // every case.
  ViewList none = ViewList::FromEntries({0, 0, 0});
  for (const PassCase& c : Cases()) {
    c.pass(db, none);
    EXPECT_EQ(db.material, held) << c.name;
  }
}

}  // namespace
