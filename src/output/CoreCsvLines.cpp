// The comma-delimited lines of cores from the batch bytes.
#include "output/CoreCsvLines.h"

#include <cstring>

#include "db/Database.h"
#include "output/CsvNumbers.h"
#include "pc/Cp437.h"

namespace output {

namespace {

constexpr size_t kBlock = BlockSink::kBlock;
// The most a part number's field takes: 255 bytes of three each, in quotes.
constexpr size_t kPartNumberRoom = 2 + 3 * 255;
// The numbers of a line, their commas and the line end.
constexpr size_t kNumbersRoom = 14 * (kCsvNumberRoom + 1) + 4 + 2;

}  // namespace

CoreCsvLines::CoreCsvLines(const db::Database& db, CsvTexts texts)
    : db_(db), cores_(db.core1), dimensions_(db.core2), texts_(db.core3) {
  for (int c = 0; c < 256; ++c) {
    Shown& s = shown_[static_cast<size_t>(c)];
    if (c < 32 || c == 127) {
      s = {1, {'?'}};
    } else if (c == '"') {
      s = {2, {'"', '"'}};
    } else if (c < 128 || texts == CsvTexts::kCp437) {
      s = {1, {static_cast<char>(c)}};
    } else {
      const std::string utf8 = pc::cp437::EncodeUtf8(pc::cp437::ToUnicode(static_cast<uint8_t>(c)));
      s.length = static_cast<uint8_t>(utf8.size());
      std::memcpy(s.bytes, utf8.data(), utf8.size());
    }
  }
  block_.resize(kBlock + kPartNumberRoom + kNumbersRoom);
}

char* CoreCsvLines::Field(char* at, std::string_view text) const {
  *at++ = '"';
  for (const char ch : text) {
    const Shown& s = shown_[static_cast<uint8_t>(ch)];
    // Three bytes always: the room allows it, and the length says how many count.
    std::memcpy(at, s.bytes, 3);
    at += s.length;
  }
  *at++ = '"';
  return at;
}

std::string CoreCsvLines::FieldText(std::string_view text) const {
  std::string field(2 + 3 * text.size() + 3, '\0');
  field.resize(static_cast<size_t>(Field(field.data(), text) - field.data()));
  return field;
}

const CoreCsvLines::NamesSlot& CoreCsvLines::Names(const db::CoreBytes& core) {
  const uint32_t codes = static_cast<uint32_t>(db::LoadInt32(core.p));
  // Open addressing from the hash's top bits; a table three quarters full
  // starts again empty.
  size_t at = (codes * 2654435761u) >> 22;
  for (; names_[at].made; at = (at + 1) % names_.size())
    if (names_[at].codes == codes) return names_[at];
  if (namesMade_ == names_.size() / 4 * 3) {
    for (NamesSlot& s : names_) s.made = false;
    namesMade_ = 0;
    at = (codes * 2654435761u) >> 22;
  }
  ++namesMade_;
  NamesSlot& slot = names_[at];
  const db::CodeTables& t = db_.codes;
  const uint8_t vendor = core.matVendorCode(), type = core.matTypeCode();
  std::string fields;
  for (const std::string& name : {t.VendorName(vendor), t.TypeName(type),
                                  t.MaterialName(vendor, type, core.matNameIndex()), t.FormName(core.formCode())})
    fields += ',' + FieldText(name);
  fields += ',';
  slot.codes = codes;
  slot.made = true;
  slot.length = static_cast<uint32_t>(fields.size());
  fields.resize((fields.size() + 15) / 16 * 16);
  slot.fields = std::move(fields);
  return slot;
}

size_t CoreCsvLines::Line(size_t used, int record) {
  const db::CoreBytes core{cores_.Record(record)};
  const NamesSlot& names = Names(core);
  const size_t room = used + kPartNumberRoom + names.fields.size() + kNumbersRoom;
  if (block_.size() < room) block_.resize(room);

  char* at = block_.data() + used;
  at = Field(at, texts_.Text(core.partNumberOffset(), core.partNumberLength()));
  // Whole 16-byte pieces: the room allows them, and the length says how many count.
  for (size_t k = 0; k < names.fields.size(); k += 16) std::memcpy(at + k, names.fields.data() + k, 16);
  at += names.length;
  // The stored values are scaled integers; Al alone is a single.
  const uint8_t* p = core.p;
  at = WriteScaled<0>(at, core.figureNumber() & 0xFF);
  *at++ = ',';
  at = WriteScaled<3>(at, core.effectiveArea());
  *at++ = ',';
  at = WriteScaled<3>(at, db::LoadInt16(p + db::core_field::kMinimumArea));
  *at++ = ',';
  at = WriteScaled<2>(at, core.pathLength());
  *at++ = ',';
  at = WriteSingleNumber(at, core.inductanceFactor());
  *at++ = ',';
  // A weight counts hundredths of a gram, or tenths when negative; a
  // dimension thousandths of a millimetre, or hundredths when negative.
  const int16_t weight = core.weight();
  at = weight < 0 ? WriteScaled<1>(at, -int32_t{weight}) : WriteScaled<2>(at, weight);
  const uint8_t* dims = dimensions_.Record(core.dimensionRecord());
  for (int letter = 0; letter < 8; ++letter) {
    *at++ = ',';
    const int16_t mm = db::StoredDimension(dims, letter);
    at = mm < 0 ? WriteScaled<2>(at, -int32_t{mm}) : WriteScaled<3>(at, mm);
  }
  *at++ = '\r';
  *at++ = '\n';
  return static_cast<size_t>(at - block_.data());
}

bool CoreCsvLines::Write(std::string_view head, std::span<const int> records, Sink& out) {
  size_t used = 0;
  // Whole blocks go on; the rest starts the next.
  const auto passBlocks = [&] {
    size_t at = 0;
    for (; used - at >= kBlock; at += kBlock)
      if (!out.Write(std::string_view(block_.data() + at, kBlock))) return false;
    used -= at;
    std::memmove(block_.data(), block_.data() + at, used);
    return true;
  };
  if (block_.size() < head.size() + kBlock) block_.resize(head.size() + kBlock);
  std::memcpy(block_.data(), head.data(), head.size());
  used = head.size();
  if (!passBlocks()) return false;
  for (const int record : records) {
    used = Line(used, record);
    if (used >= kBlock && !passBlocks()) return false;
  }
  return used == 0 ? !out.Failed() : out.Write(std::string_view(block_.data(), used));
}

}  // namespace output
